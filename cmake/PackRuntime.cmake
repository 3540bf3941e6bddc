# Packs PROGRAM into ARCHIVE, the same bytes for the same program, and writes the archive's name and digest to SOURCE.
# Without a PROGRAM the digest is empty, which tells the installer that there is no runtime to be had.
set(digest "")
if(PROGRAM)
    set(stage ${SOURCE}.stage)
    file(MAKE_DIRECTORY ${stage})
    execute_process(COMMAND ${STRIP} --strip-debug -o ${stage}/lumvane-runtime ${PROGRAM} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND tar --owner=0 --group=0 --numeric-owner --mode=0755 --mtime=@0 -C ${stage} -czf ${ARCHIVE} lumvane-runtime
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${stage})
    file(SHA256 ${ARCHIVE} digest)
endif()

cmake_path(GET ARCHIVE FILENAME name)
file(WRITE ${SOURCE} "#include \"core/link/RuntimeArchive.h\"

const char* const lumvane::RuntimeArchive::fileName = \"${name}\";
const char* const lumvane::RuntimeArchive::sha256 = \"${digest}\";
")
