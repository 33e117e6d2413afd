// Publishing through the stand-in host: the page and the runtime files the
// buttons write into the publish folder.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/system/loopback.h"
#include "host/system/tests/host_fixture.h"

namespace {

namespace fs = std::filesystem;

class Publishing : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    Run("new " + project_);
    Run("add " + project_);
    Run("add " + project_ + " \"LikesText=Don't\" FontName=Verdana");
    site_ = dir_ / "site";
  }

  Result Publish(const std::string& folder, const std::string& table = "", const std::string& options = "") const {
    return Run("publish " + project_ + " '" + folder + "'" + options + (table.empty() ? "" : " --folders " + table));
  }

  fs::path site_;
};

TEST_F(Publishing, EmptyTableWritesBothScriptsIntoThePublishFolder) {
  Result published = Publish(site_.string());
  ASSERT_EQ(published.status, 0) << published.err;
  EXPECT_EQ(Slurp(site_ / "adorio.min.js"), Slurp(ADORIO_MIN_JS));
  EXPECT_EQ(Slurp(site_ / "adorio_update.php"), Slurp(ADORIO_UPDATE_PHP));
  EXPECT_FALSE(fs::exists(site_ / "adorio_db.txt")) << "the count file is the endpoint's to create";
  int folders = 0;
  for (const auto& entry : fs::directory_iterator(site_)) folders += entry.is_directory();
  EXPECT_EQ(folders, 0);

  std::string page = Slurp(site_ / "index.html");
  EXPECT_NE(page.find("src=\"adorio.min.js\""), std::string::npos);
  EXPECT_NE(page.find("<div id=\"Adorio2\">"), std::string::npos);
  EXPECT_NE(page.find("#Adorio1 .icon{"), std::string::npos);
  EXPECT_NE(page.find("likesText: 'Don\\'t',"), std::string::npos);
  EXPECT_EQ(page.find("$ID$"), std::string::npos);
  EXPECT_EQ(Slurp(site_ / "fonts.css"),
            "@font-face { font-family: \"Arial\"; src: local(\"Arial\"); }\r\n"
            "@font-face { font-family: \"Verdana\"; src: local(\"Verdana\"); }\r\n");
}

TEST_F(Publishing, ScriptGoesIntoItsSubFolderWhichIsCreated) {
  Result published = Publish(site_.string(), "'css|styles' 'JS|Assets/JS'");
  ASSERT_EQ(published.status, 0) << published.err;
  EXPECT_EQ(Slurp(site_ / "assets" / "js" / "adorio.min.js"), Slurp(ADORIO_MIN_JS));
  EXPECT_TRUE(fs::exists(site_ / "adorio_update.php"));
  EXPECT_FALSE(fs::exists(site_ / "adorio.min.js"));
  EXPECT_NE(Slurp(site_ / "index.html").find("src=\"assets/js/adorio.min.js\""), std::string::npos);
}

TEST_F(Publishing, TrailingSeparatorsMakeNoDifference) {
  for (std::string suffix : {"", "/", "//", "\\", "/\\/"}) {
    fs::remove_all(site_);
    fs::create_directories(site_);
    Result published = Publish(site_.string() + suffix, "'js|scripts'");
    ASSERT_EQ(published.status, 0) << suffix << ": " << published.err;
    EXPECT_TRUE(fs::exists(site_ / "scripts" / "adorio.min.js")) << suffix;
    EXPECT_TRUE(fs::exists(site_ / "adorio_update.php")) << suffix;
    EXPECT_EQ(std::distance(fs::directory_iterator(site_), fs::directory_iterator()), 4) << suffix;
  }
}

TEST_F(Publishing, FolderKeepsTheLetterCaseTheHostGave) {
  fs::path mixed = dir_ / "Sites" / "Shop";
  ASSERT_EQ(Publish(mixed.string()).status, 0);
  EXPECT_TRUE(fs::exists(mixed / "adorio_update.php"));
  EXPECT_FALSE(fs::exists(dir_ / "sites"));
}

TEST_F(Publishing, ExistingScriptsAreReplacedAndTheCountFileKept) {
  fs::create_directories(site_);
  std::ofstream(site_ / "adorio.min.js") << "old script, much longer than nothing at all";
  std::ofstream(site_ / "adorio_update.php") << "old endpoint";
  std::ofstream(site_ / "adorio_db.txt", std::ios::binary) << "Adorio1,41\r\n";
  ASSERT_EQ(Publish(site_.string(), "", " --force").status, 0);
  EXPECT_EQ(Slurp(site_ / "adorio.min.js"), Slurp(ADORIO_MIN_JS));
  EXPECT_EQ(Slurp(site_ / "adorio_update.php"), Slurp(ADORIO_UPDATE_PHP));
  EXPECT_EQ(Slurp(site_ / "adorio_db.txt"), "Adorio1,41\r\n");
}

TEST_F(Publishing, FilesItDidNotWriteAreReplacedOnlyWithForce) {
  fs::create_directories(site_ / "js");
  std::ofstream(site_ / "index.html") << "my own page";
  std::ofstream(site_ / "js" / "adorio.min.js") << "my own script";
  std::ofstream(site_ / "notes.txt") << "not one publishing writes";
  Result refused = Publish(site_.string(), "'js|js'");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("index.html, js/adorio.min.js"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find("notes.txt"), std::string::npos) << refused.err;
  EXPECT_EQ(Slurp(site_ / "index.html"), "my own page");
  EXPECT_FALSE(fs::exists(site_ / "adorio_update.php"));

  ASSERT_EQ(Publish(site_.string(), "'js|js'", " --force").status, 0);
  EXPECT_NE(Slurp(site_ / "index.html"), "my own page");
  // What publishing wrote it replaces again; a file changed since is the user's.
  Run("add " + project_);
  Result again = Publish(site_.string(), "'js|js'");
  EXPECT_EQ(again.status, 0) << again.err;
  std::ofstream(site_ / "fonts.css", std::ios::app) << "/* mine */";
  Result changed = Publish(site_.string(), "'js|js'");
  EXPECT_EQ(changed.status, 2);
  EXPECT_NE(changed.err.find(": fonts.css"), std::string::npos) << changed.err;
}

TEST_F(Publishing, UnwritableClientScriptStillWritesTheEndpoint) {
  // A folder where the script should go fails even for the superuser.
  fs::create_directories(site_ / "adorio.min.js");
  Result published = Publish(site_.string(), "", " --force");
  EXPECT_EQ(published.status, 0) << published.err;
  EXPECT_TRUE(fs::is_directory(site_ / "adorio.min.js"));
  EXPECT_EQ(Slurp(site_ / "adorio_update.php"), Slurp(ADORIO_UPDATE_PHP));
}

TEST_F(Publishing, StoreIsNamedBesideTheEndpointAndTheCountFileServedFromIt) {
  Result published = Run("publish " + project_ + " '" + site_.string() + "' --store redis://10.1.2.3:6380/2 --folders 'js|js'");
  ASSERT_EQ(published.status, 0) << published.err;
  EXPECT_EQ(Slurp(site_ / "adorio_config.php"),
            "<?php\n"
            "// Written by adorio-host publish --store: the like counts and the visitors' sessions are kept in Redis.\n"
            "return array('store' => 'redis', 'host' => '10.1.2.3', 'port' => 6380, 'database' => 2);\n");
  EXPECT_EQ(Slurp(site_ / ".htaccess"),
            "# Written by adorio-host publish --store: the count file is read from the shared store.\n"
            "RewriteEngine On\n"
            "RewriteRule ^adorio_db\\.txt$ adorio_update.php?counts [L]\n");
  EXPECT_EQ(Slurp(site_ / "adorio_update.php"), Slurp(ADORIO_UPDATE_PHP));
  EXPECT_TRUE(fs::exists(site_ / "js" / "adorio.min.js"));
}

TEST_F(Publishing, StoreAddressesWithoutADatabaseOrInBrackets) {
  ASSERT_EQ(Run("publish " + project_ + " '" + site_.string() + "' --store redis://cache.example:6379").status, 0);
  EXPECT_NE(Slurp(site_ / "adorio_config.php").find("'host' => 'cache.example', 'port' => 6379, 'database' => 0)"),
            std::string::npos);
  ASSERT_EQ(Run("publish " + project_ + " '" + site_.string() + "' --store 'redis://[::1]:7000/15'").status, 0);
  EXPECT_NE(Slurp(site_ / "adorio_config.php").find("'host' => '::1', 'port' => 7000, 'database' => 15)"),
            std::string::npos);
}

TEST_F(Publishing, WithoutStoreNoStoreFilesAreWritten) {
  ASSERT_EQ(Publish(site_.string()).status, 0);
  EXPECT_FALSE(fs::exists(site_ / "adorio_config.php"));
  EXPECT_FALSE(fs::exists(site_ / ".htaccess"));
}

TEST_F(Publishing, UnusableStoreAddressesAreErrorsAndPublishNothing) {
  for (const std::string bad : {"redis://host", "http://host:6379", "redis://host:0", "redis://host:65536",
                                 "redis://host:6379/x", "redis://host:6379/-1", "'redis://ho'\\''st:1'", "redis://:6379",
                                 "redis://", "redis://[::1:6379"}) {
    Result published = Run("publish " + project_ + " '" + site_.string() + "' --store " + bad);
    EXPECT_EQ(published.status, 2) << bad;
    EXPECT_EQ(published.err.rfind("adorio-host: ", 0), 0u) << bad << ": " << published.err;
    EXPECT_FALSE(fs::exists(site_)) << bad;
  }
}

TEST_F(Publishing, PublishFolderThatCannotBeMadeIsAnError) {
  std::ofstream(dir_ / "plain-file") << "x";
  Result published = Publish((dir_ / "plain-file" / "site").string());
  EXPECT_EQ(published.status, 2);
  EXPECT_NE(published.err.find("cannot create the publish folder"), std::string::npos) << published.err;
}

TEST_F(Publishing, DemoRefusesAPortInUse) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = host::Loopback(0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::string port = std::to_string(ntohs(address.sin_port));

  Result demo = Run("demo --port " + port + " --dir '" + (dir_ / "demo").string() + "'");
  close(listener);
  EXPECT_EQ(demo.status, 2);
  EXPECT_EQ(demo.err, "adorio-host: port " + port + " on 127.0.0.1 is in use\n");
  EXPECT_TRUE(fs::exists(dir_ / "demo" / "site" / "index.html")) << "published before serving";
}

}  // namespace
