/*
 * Writes a JSON crash report when a fatal signal arrives, then lets the signal end the process.
 * install() allocates the shared state, writes the report's opening and registers the handlers,
 * which use that state without checking for it. On a crash, the handler collects the stack's
 * frames, appends the cause, the thread and the images in that order, and saves the file. An
 * uncaught C++ exception first passes through the terminate handler, which keeps its message for
 * the report on the abort that follows.
 */
#include "crash/CrashHandler.h"

#include "crash/Device.h"
#include "crash/Image.h"
#include "crash/ReportText.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <span>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unwind.h>

namespace lumvane::crash::CrashHandler {
namespace {

struct FatalSignal {
    int number;
    std::string_view name;
    std::string_view meaning;
};

constexpr FatalSignal fatalSignals[] = {
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGBUS, "SIGBUS", "Bus error"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGFPE, "SIGFPE", "Arithmetic error"},
    {SIGTRAP, "SIGTRAP", "Trap"},
    {SIGSYS, "SIGSYS", "Bad system call"},
    {SIGABRT, "SIGABRT", "Aborted"},
};

constexpr std::size_t mostFrames = 128;
constexpr unsigned secondsToReport = 10;

// All that the handler touches is set aside beforehand, and never destroyed: a process can crash as it exits.
struct Prepared {
    std::string name;
    std::string folder;
    ReportText path;
    ReportText partial;
    ReportText report;
    std::array<char, 1024> uncaught{};
    std::array<std::uintptr_t, mostFrames> frames{};
    std::size_t frameCount = 0;
    // Each frame adds at most one image, so as many places as there are frames suffice.
    std::array<Image, mostFrames> images;
    std::size_t imageCount = 0;
    std::array<char, 128 * 1024> stack{};
    std::terminate_handler terminate = nullptr;
    sigjmp_buf beforeUnwinding;
    // Changed between sigsetjmp() and siglongjmp() and read by a nested run of the handler, hence
    // volatile.
    volatile std::sig_atomic_t unwinding = false;
    // 0 until a thread crashes; the thread that sets it writes the report.
    std::atomic<pid_t> crashedThread = 0;
};

Prepared* prepared = nullptr;

// The first line is a complete JSON object. The second is left open after "bundleInfo", for the
// handler to append to and close.
void beginReport(const Program& program)
{
    const Device device = Device::current();
    ReportText& report = prepared->report;
    report.raw(R"({"bug_type":"309","name":)").quoted(program.name).raw("}\n");
    report.raw(R"({"procName":)").quoted(program.name);
    if (!device.model.empty())
        report.raw(R"(,"modelCode":)").quoted(device.model);
    report.raw(R"(,"cpuType":)").quoted(device.processor);
    report.raw(R"(,"osVersion":{"train":)").quoted(device.system).raw(R"(,"build":)").quoted(device.kernel);
    report.raw(R"(},"bundleInfo":{"CFBundleShortVersionString":)").quoted(program.version);
    report.raw(R"(,"CFBundleIdentifier":)").quoted(program.identifier).raw("}");
}

// The frames before the one that the signal interrupted are the handler's own.
_Unwind_Reason_Code takeFrame(_Unwind_Context* context, void*)
{
    int interrupted = 0;
    const std::uintptr_t address = _Unwind_GetIPInfo(context, &interrupted);
    // The interrupted frame is taken even at address 0, as after a call through a null pointer.
    // Once it is in, the count is above 0 and its callers follow, without any zero addresses.
    if (interrupted || (prepared->frameCount > 0 && address != 0))
        prepared->frames[prepared->frameCount++] = address;
    // Stopping at the limit keeps the next write inside the array.
    return prepared->frameCount < mostFrames ? _URC_NO_REASON : _URC_END_OF_STACK;
}

// A smashed stack can fault the unwinder too; the frames up to there are kept.
void unwind()
{
    // A fault while unwinding comes back here with 1, which skips the walk and goes on with the
    // frames taken so far. The second argument has the signal mask saved, so that the jump
    // restores it.
    if (sigsetjmp(prepared->beforeUnwinding, 1) == 0) {
        prepared->unwinding = true;
        _Unwind_Backtrace(takeFrame, nullptr);
    }
    prepared->unwinding = false;
}

std::size_t indexOf(const Image& image)
{
    // Images are told apart by their base address. A new one goes to the end, where its index
    // equals the old count, so frames from the same image share one index.
    const auto known = std::span(prepared->images).first(prepared->imageCount);
    const std::size_t index = std::ranges::find(known, image.base, &Image::base) - known.begin();
    if (index == known.size())
        prepared->images[prepared->imageCount++] = image;
    return index;
}

void addCause(int number, const siginfo_t& info)
{
    // The search can't miss, because the handler is registered for the signals in this table
    // alone.
    const FatalSignal& signal = *std::ranges::find(fatalSignals, number, &FatalSignal::number);
    ReportText& report = prepared->report;
    report.raw(R"(,"exception":{"type":)").quoted(signal.meaning).raw(R"(,"signal":)").quoted(signal.name);
    // A positive code means that the kernel raised the signal. One sent by raise() or kill()
    // carries no fault address.
    if (const bool fromKernel = info.si_code > 0; fromKernel)
        report.raw(R"(,"subtype":"at 0x)").number(reinterpret_cast<std::uintptr_t>(info.si_addr), 16).raw("\"");
    report.raw("}");
    if (prepared->uncaught.front() != '\0')
        report.raw(R"(,"asi":{"terminate":["Uncaught exception:",)").quoted(prepared->uncaught.data()).raw("]}");
}

void addThread()
{
    char name[16] = {};
    ::prctl(PR_GET_NAME, name);
    ReportText& report = prepared->report;
    report.raw(R"(,"faultingThread":0,"threads":[{"triggered":true,"name":)").quoted(name).raw(R"(,"frames":[)");
    for (std::size_t index = 0; index < prepared->frameCount; ++index) {
        report.raw(index == 0 ? "{" : ",{");
        // A frame that lies in no known image still gets an empty object, so the frames after it
        // keep their positions. The offset from the base holds wherever the image was loaded.
        if (const auto image = Image::holding(prepared->frames[index])) {
            report.raw(R"("imageIndex":)").number(indexOf(*image));
            report.raw(R"(,"imageOffset":)").number(prepared->frames[index] - image->base);
        }
        report.raw("}");
    }
    report.raw("]}]");
}

// Must run after addThread(), which fills the list of images while it writes the frames.
void addImages()
{
    ReportText& report = prepared->report;
    report.raw(R"(,"usedImages":[)");
    for (std::size_t index = 0; index < prepared->imageCount; ++index) {
        const Image& image = prepared->images[index];
        report.raw(index == 0 ? "{" : ",{").raw(R"("name":)").quoted(image.name.empty() ? prepared->name : image.name);
        if (!image.buildID.empty())
            report.raw(R"(,"uuid":")").hex(image.buildID).raw("\"");
        report.raw("}");
    }
    report.raw("]");
}

void save()
{
    ReportText& path = prepared->path;
    // Creates the folders one by one: "/a/b/" leads to calls for "/", "/a/" and "/a/b/". The slash
    // that install() appends is what gets the last one made. Errors are ignored, since most of the
    // folders usually exist; if one is really lacking, opening the file fails.
    for (const char& character : prepared->folder) {
        if (path.raw({&character, 1}); character == '/')
            ::mkdir(path.terminated(), 0700);
    }
    path.raw(prepared->name).raw("-").number(::time(nullptr)).raw("-").number(::getpid()).raw(".ips");
    // A look at the folder while the report is written would find half of it, and take that for the whole: it is
    // written under a name that no reader takes, and given its own once whole.
    ReportText& partial = prepared->partial;
    partial.raw(path.view()).raw(".part");
    const int file = ::open(partial.terminated(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    const std::string_view text = prepared->report.view();
    // A short write counts as a failure, and the partial file is deleted.
    const bool whole = ::write(file, text.data(), text.size()) == std::ssize(text);
    ::close(file);
    if (!whole || ::rename(partial.terminated(), path.terminated()) != 0)
        ::unlink(partial.terminated());
}

void onFatalSignal(int number, siginfo_t* info, void*)
{
    pid_t first = 0;
    // When the exchange fails, `first` receives the thread that crashed before. If that is another
    // thread, this one waits; if it is this thread, the report itself has faulted, and only a
    // fault during unwinding can be recovered from. The alarm ends the process should the report
    // hang.
    if (prepared->crashedThread.compare_exchange_strong(first, ::gettid())) {
        ::alarm(secondsToReport);
        unwind();
        addCause(number, *info);
        addThread();
        addImages();
        prepared->report.raw("}\n");
        save();
    } else if (first != ::gettid()) {
        ::sleep(secondsToReport); // the first thread ends the process
    } else if (prepared->unwinding) {
        siglongjmp(prepared->beforeUnwinding, 1);
    }
    // With the default action back in place, raising the signal again ends the process by that
    // signal, so its parent sees the true cause.
    std::signal(number, SIG_DFL);
    ::raise(number);
}

// The stack is still as it was at the throw, so the abort that follows reports it.
[[noreturn]] void onTerminate()
{
    // One byte less than the array holds is copied, at most 1023 characters, so the zero at the
    // end stays.
    const auto keep = [](std::string_view what) {
        what.copy(prepared->uncaught.data(), prepared->uncaught.size() - 1);
    };
    try {
        if (const auto thrown = std::current_exception())
            std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
        keep(error.what());
    } catch (...) {
        keep("not a standard one");
    }
    prepared->terminate();
    std::abort();
}

} // namespace

void install(const Program& program)
{
    prepared = new Prepared{.name = program.name, .folder = folder() + '/'};
    beginReport(program);
    unwind(); // loads what the unwinder needs, and finds no interrupted frame
    prepared->terminate = std::set_terminate(onTerminate);

    // After a stack overflow the thread's own stack has no room for a handler, so it gets a
    // separate one. This setting applies to the calling thread.
    const stack_t stack{.ss_sp = prepared->stack.data(), .ss_size = prepared->stack.size()};
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    // SA_NODEFER leaves the signal unblocked while its handler runs. Otherwise a second fault
    // during unwinding would end the process at once instead of reaching the handler.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (const FatalSignal& signal : fatalSignals)
        ::sigaction(signal.number, &action, nullptr);
}

std::string folder()
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    const std::string state = variable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored like an unset one. With HOME as "/home/u", the result
    // is then "/home/u/.local/state/lumvane/crashes".
    return (state.starts_with('/') ? state : variable("HOME") + "/.local/state") + "/lumvane/crashes";
}

} // namespace lumvane::crash::CrashHandler
