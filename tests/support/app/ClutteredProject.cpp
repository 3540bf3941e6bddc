#include "support/app/ClutteredProject.h"

#include "base/Files.h"
#include "support/Sandbox.h"

#include <QFile>

namespace lumvane::test {
namespace {

const QString report = R"json({
"Images": [
  {"ID": "sha256:a1", "Repository": "postgres", "Tag": "16", "Size": "430MB", "Containers": "1"},
  {"ID": "sha256:a2", "Repository": "shop-web", "Tag": "latest", "Size": "1.2GB", "Containers": "1"},
  {"ID": "sha256:a3", "Repository": "ghost", "Tag": "5", "Size": "600MB", "Containers": "1"},
  {"ID": "sha256:a4", "Repository": "node", "Tag": "18", "Size": "900MB", "Containers": "0", "CreatedSince": "9 months ago"},
  {"ID": "sha256:a5", "Repository": "redis", "Tag": "6", "Size": "100MB", "Containers": "0", "CreatedSince": "2 years ago"}],
"Containers": [
  {"ID": "c1", "Names": "supabase_db_shop", "Image": "postgres:16", "State": "running", "Status": "Up 2 hours",
   "Size": "2MB", "Labels": "com.supabase.cli.project=shop,com.docker.compose.project=shop"},
  {"ID": "c2", "Names": "shop-old-web", "Image": "shop-web", "State": "exited", "Status": "Exited (0) 3 weeks ago",
   "Size": "30MB", "Labels": "com.docker.compose.project=shop-old,com.docker.compose.project.working_dir=%1"},
  {"ID": "c3", "Names": "blog", "Image": "ghost:5", "State": "exited", "Status": "Exited (0) 2 days ago", "Size": "4MB"}],
"Volumes": [
  {"Name": "shop_db", "Size": "250MB", "Links": "1", "Labels": "com.docker.compose.project=shop"},
  {"Name": "shop-old_data", "Size": "80MB", "Links": "1", "Labels": "com.docker.compose.project=shop-old"},
  {"Name": "scratch", "Size": "12MB", "Links": "0"}],
"BuildCache": [{"Size": "2.3GB", "InUse": "false"}]})json";

const QByteArray longAgo = "2020-01-01T12:00:00Z";

} // namespace

ClutteredProject::ClutteredProject()
    : repository(makeRepository("shop"))
{
    Files::write(repository + "/.gitignore", "node_modules\n");
    Files::write(repository + "/supabase/config.toml", "project_id = \"shop\"\n");
    git(repository, {"add", "."});
    qputenv("GIT_COMMITTER_DATE", longAgo);
    git(repository, {"commit", "-q", "-m", "Add a database"});
    qunsetenv("GIT_COMMITTER_DATE");
    git(repository, {"branch", "base"});
    git(repository, {"commit", "-q", "--allow-empty", "-m", "Show prices with tax"});
    git(repository, {"remote", "add", "origin", "https://me:secret@github.com/me/me.github.io.git"});

    old = addWorktree("old-search");
    Files::write(old + "/node_modules/left-pad/index.js", QByteArray(300'000, 'x'));
    dirty = addWorktree("new-cart");
    Files::write(dirty + "/cart.js", "let items = [];");
    locked = addWorktree("release");
    git(repository, {"worktree", "lock", locked});

    diskReport = report.arg(inHome("trees/deleted"));
    docker.answer("system df", diskReport);
}

QString ClutteredProject::addWorktree(const QString& branch) const
{
    const QString path = inHome("trees/" + branch);
    git(repository, {"worktree", "add", "-q", "-b", branch, path, "base"});
    QFile log(repository + "/.git/worktrees/" + branch + "/logs/HEAD");
    if (log.open(QIODevice::Append))
        log.setFileTime(QDateTime::fromString(longAgo, Qt::ISODate), QFile::FileModificationTime);
    return path;
}

} // namespace lumvane::test
