// Publishing through the stand-in host: the page and the runtime files the
// buttons write into the publish folder.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>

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
    // index.html, fonts.css, .htaccess, adorio_update.php, adorio_ids.php and scripts/
    EXPECT_EQ(std::distance(fs::directory_iterator(site_), fs::directory_iterator()), 6) << suffix;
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
  EXPECT_EQ(refused.status, 1);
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
  EXPECT_EQ(changed.status, 1);
  EXPECT_NE(changed.err.find(": fonts.css"), std::string::npos) << changed.err;
}

TEST_F(Publishing, UnwritableClientScriptStillWritesTheEndpoint) {
  // A folder where the script should go fails even for the superuser.
  fs::create_directories(site_ / "adorio.min.js");
  Result published = Publish(site_.string(), "", " --force");
  EXPECT_EQ(published.status, 1) << "a site without its client script is no success";
  EXPECT_NE(published.err.find((site_ / "adorio.min.js").string() + ": Is a directory"), std::string::npos)
      << published.err;
  EXPECT_TRUE(fs::is_directory(site_ / "adorio.min.js"));
  EXPECT_EQ(Slurp(site_ / "adorio_update.php"), Slurp(ADORIO_UPDATE_PHP));
}

// Every runtime file is checked whole after the buttons wrote them; every failure says why, in one line.
TEST_F(Publishing, ARuntimeFileThatIsNotWholeIsAnError) {
  struct Case {
    std::string planted;  // a folder of this name in the site
    std::string limit;    // the shell's file size limit, in blocks of 512 bytes
    std::string wording;
  };
  const std::string php = (site_ / "adorio_update.php").string();
  for (const Case& c : std::vector<Case>{
           {"adorio_update.php", "", php + ": Is a directory"},
           {"js/adorio.min.js", "", (site_ / "js" / "adorio.min.js").string() + ": Is a directory"},
           {"", "24",
            php + " whole: it holds 12288 of its " + std::to_string(Slurp(ADORIO_UPDATE_PHP).size()) + " bytes"},
           {"index.html", "", (site_ / "index.html").string() + ": Is a directory"},
           {"fonts.css", "", (site_ / "fonts.css").string() + ": Is a directory"},
       }) {
    fs::remove_all(site_);
    if (!c.planted.empty()) fs::create_directories(site_ / c.planted);
    std::string limit = c.limit.empty() ? "" : "trap '' XFSZ; ulimit -f " + c.limit + ";";
    Result published = Run("publish " + project_ + " '" + site_.string() + "' --force --folders 'js|js'", limit);
    EXPECT_EQ(published.status, 1) << c.wording;
    EXPECT_EQ(std::count(published.err.begin(), published.err.end(), '\n'), 1) << published.err;
    EXPECT_NE(published.err.find(c.wording), std::string::npos) << published.err;
  }
}

// Every button asks for the same two files: they are written once a publish, not once a button.
TEST_F(Publishing, RuntimeFilesAreWrittenOncePerPublish) {
  Run("add " + project_);
  fs::create_directories(site_ / "js");
  int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  inotify_add_watch(watch, site_.c_str(), IN_CLOSE_WRITE);
  inotify_add_watch(watch, (site_ / "js").c_str(), IN_CLOSE_WRITE);
  ASSERT_EQ(Run("publish " + project_ + " '" + site_.string() + "' --folders 'js|js'").status, 0);
  std::map<std::string, int> writes;
  alignas(inotify_event) char events[65536];
  for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len) ++writes[event->name];
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_EQ(writes["adorio.min.js"], 1);
  EXPECT_EQ(writes["adorio_update.php"], 1);
  EXPECT_EQ(Slurp(site_ / "js" / "adorio.min.js"), Slurp(ADORIO_MIN_JS));
}

TEST_F(Publishing, StoreIsNamedBesideTheEndpointAndTheCountFileServedFromIt) {
  Result published =
      Run("publish " + project_ + " '" + site_.string() + "' --store redis://10.1.2.3:6380/2 --folders 'js|js'");
  ASSERT_EQ(published.status, 0) << published.err;
  EXPECT_EQ(Slurp(site_ / "adorio_config.php"),
            "<?php\n"
            "// Written by adorio-host publish --store: the like counts and the visitors' sessions are kept in Redis.\n"
            "return array('store' => 'redis', 'host' => '10.1.2.3', 'port' => 6380, 'database' => 2);\n");
  EXPECT_EQ(Slurp(site_ / ".htaccess"),
            "# Written by adorio-host publish: the endpoint's own files beside the count file are not served.\n"
            "<IfModule mod_alias.c>\n"
            "RedirectMatch 403 /adorio_(?!update\\.php$)(?:db\\.(?!txt$)[^/]*|[^/]*\\.php)$\n"
            "</IfModule>\n"
            "# The count file is read from the shared store.\n"
            "<IfModule mod_rewrite.c>\n"
            "RewriteEngine On\n"
            "RewriteRule ^adorio_db\\.txt$ adorio_update.php?counts [L]\n"
            "</IfModule>\n");
  EXPECT_EQ(Slurp(site_ / "adorio_update.php"), Slurp(ADORIO_UPDATE_PHP));
  EXPECT_TRUE(fs::exists(site_ / "js" / "adorio.min.js"));
  EXPECT_NE(Slurp(site_ / "index.html")
                .find("</style>\r\n<meta name=\"adorio-counts\" content=\"adorio_update.php?counts\">\r\n"
                      "<script type=\"text/javascript\" src=\"js/adorio.min.js\"></script>\r\n"),
            std::string::npos);
}

TEST_F(Publishing, WithoutStoreThePageReadsTheCountFile) {
  ASSERT_EQ(Publish(site_.string()).status, 0);
  EXPECT_EQ(Slurp(site_ / "index.html").find("adorio-counts"), std::string::npos);
}

// [address, what the configuration holds after the store's kind]
const std::vector<std::pair<std::string, std::string>> kGuardedStores = {
    {"redis://:secret@10.1.2.3:6380/2",
     "'host' => '10.1.2.3', 'port' => 6380, 'database' => 2, 'password' => 'secret'"},
    {"redis://voter:v%40t%25r@10.1.2.3:6380/2",
     "'host' => '10.1.2.3', 'port' => 6380, 'database' => 2, 'user' => 'voter', 'password' => 'v@t%r'"},
    {"redis://:p@ss@10.1.2.3:6380/2", "'host' => '10.1.2.3', 'port' => 6380, 'database' => 2, 'password' => 'p@ss'"},
    {"redis://:it%27s%5Cme@10.1.2.3:6380/2",
     "'host' => '10.1.2.3', 'port' => 6380, 'database' => 2, 'password' => 'it\\'s\\\\me'"},
    {"redis://:a/b:c@10.1.2.3:6380/2", "'host' => '10.1.2.3', 'port' => 6380, 'database' => 2, 'password' => 'a/b:c'"},
    {"rediss://10.1.2.3:6380/2", "'host' => '10.1.2.3', 'port' => 6380, 'database' => 2, 'tls' => true"},
    {"rediss://u:pw@10.1.2.3:6380/2",
     "'host' => '10.1.2.3', 'port' => 6380, 'database' => 2, 'user' => 'u', 'password' => 'pw', 'tls' => true"},
    {"redis-sentinel://10.0.0.1:26379,10.0.0.2:26380,[::1]:26381/adorio/3",
     "'sentinels' => array(array('10.0.0.1', 26379), array('10.0.0.2', 26380), array('::1', 26381)), "
     "'master' => 'adorio', 'database' => 3"},
    {"redis-sentinel://u:secret@s1.example:26379/my-master",
     "'sentinels' => array(array('s1.example', 26379)), 'master' => 'my-master', 'database' => 0, 'user' => 'u', "
     "'password' => 'secret'"},
    {"redis-cluster://10.0.0.1:7000,[::1]:7001,node.example:7002",
     "'cluster' => array(array('10.0.0.1', 7000), array('::1', 7001), array('node.example', 7002))"},
    {"redis-cluster://u:secret@10.0.0.1:7000",
     "'cluster' => array(array('10.0.0.1', 7000)), 'user' => 'u', 'password' => 'secret'"},
};

TEST_F(Publishing, StoreCredentialsAndTlsGoIntoTheConfigurationOnly) {
  for (const auto& [address, entries] : kGuardedStores) {
    Result published = Run("publish " + project_ + " '" + site_.string() + "' --store '" + address + "'");
    ASSERT_EQ(published.status, 0) << address << ": " << published.err;
    EXPECT_EQ(
        Slurp(site_ / "adorio_config.php"),
        "<?php\n"
        "// Written by adorio-host publish --store: the like counts and the visitors' sessions are kept in Redis.\n"
        "return array('store' => 'redis', " +
            entries + ");\n")
        << address;
    for (const char* file : {"index.html", ".htaccess"}) {
      std::string text = Slurp(site_ / file);
      EXPECT_EQ(text.find("secret"), std::string::npos) << file;
      EXPECT_EQ(text.find("pw"), std::string::npos) << file;
    }
  }
}

TEST_F(Publishing, ThePageNamesTheClientScriptOnceForAllButtons) {
  Run("add " + project_);
  ASSERT_EQ(Publish(site_.string()).status, 0);
  std::string page = Slurp(site_ / "index.html");
  const std::string include = "<script type=\"text/javascript\" src=\"adorio.min.js\"></script>\r\n";
  EXPECT_NE(page.find(include), std::string::npos);
  EXPECT_EQ(page.find(include, page.find(include) + 1), std::string::npos);
  // Each button still starts itself with the described inline block.
  for (const char* id : {"Adorio1", "Adorio2", "Adorio3"}) {
    EXPECT_NE(page.find("<script type=\"text/javascript\">\r\n"
                        "document.addEventListener('DOMContentLoaded', function(event)\r\n{\r\n   var options = {\r\n"
                        "      id: '" +
                        std::string(id) + "',\r\n"),
              std::string::npos)
        << id;
  }
}

TEST_F(Publishing, CspPutsTheOptionsIntoThePageAsDataAndStartsThemFromAFile) {
  Run("set " + project_ + " Adorio1 \"ThankyouText=<b>\\\"Done\\\"</b> & more\"");
  Result published = Run("publish " + project_ + " '" + site_.string() + "' --csp --folders 'js|scripts'");
  ASSERT_EQ(published.status, 0) << published.err;
  std::string page = Slurp(site_ / "index.html");
  std::string head = page.substr(page.find("</style>\r\n") + 10, page.find("</head>") - page.find("</style>\r\n") - 10);
  EXPECT_EQ(head,
            "<script type=\"text/javascript\" src=\"scripts/adorio.min.js\"></script>\r\n"
            "<script type=\"text/javascript\" src=\"scripts/adorio_start.js\"></script>\r\n"
            "<script type=\"application/json\" class=\"adorio-options\">{\"id\":\"Adorio1\",\"likesText\":\"Likes\","
            "\"thankyouText\":\"\\u003cb\\u003e\\u0022Done\\u0022\\u003c/b\\u003e \\u0026 "
            "more\",\"votingText\":\"Voting...\","
            "\"unlikedText\":\"Unliked\"}</script>\r\n"
            "<script type=\"application/json\" class=\"adorio-options\">{\"id\":\"Adorio2\",\"likesText\":\"Don't\","
            "\"thankyouText\":\"Thank you!\",\"votingText\":\"Voting...\",\"unlikedText\":\"Unliked\"}</script>\r\n");
  EXPECT_NE(Slurp(site_ / "scripts" / "adorio_start.js").find("adorio(JSON.parse(options.textContent));"),
            std::string::npos);
}

TEST_F(Publishing, StoreAddressesWithoutADatabaseOrInBrackets) {
  ASSERT_EQ(Run("publish " + project_ + " '" + site_.string() + "' --store redis://cache.example:6379").status, 0);
  EXPECT_NE(Slurp(site_ / "adorio_config.php").find("'host' => 'cache.example', 'port' => 6379, 'database' => 0)"),
            std::string::npos);
  ASSERT_EQ(Run("publish " + project_ + " '" + site_.string() + "' --store 'redis://[::1]:7000/15'").status, 0);
  EXPECT_NE(Slurp(site_ / "adorio_config.php").find("'host' => '::1', 'port' => 7000, 'database' => 15)"),
            std::string::npos);
}

TEST_F(Publishing, WithoutStoreNoStoreFilesAreWrittenAndTheEndpointsOwnFilesAreRefused) {
  ASSERT_EQ(Publish(site_.string()).status, 0);
  EXPECT_FALSE(fs::exists(site_ / "adorio_config.php"));
  EXPECT_EQ(Slurp(site_ / ".htaccess"),
            "# Written by adorio-host publish: the endpoint's own files beside the count file are not served.\n"
            "<IfModule mod_alias.c>\n"
            "RedirectMatch 403 /adorio_(?!update\\.php$)(?:db\\.(?!txt$)[^/]*|[^/]*\\.php)$\n"
            "</IfModule>\n");
}

TEST_F(Publishing, UnusableStoreAddressesAreErrorsAndPublishNothing) {
  for (const std::string bad : {"redis://host",
                                "http://host:6379",
                                "redis://host:0",
                                "redis://host:65536",
                                "redis://host:6379/x",
                                "redis://host:6379/-1",
                                "'redis://ho'\\''st:1'",
                                "redis://:6379",
                                "redis://",
                                "redis://[::1:6379",
                                "redis://secret@host:6379",
                                "redis://:x%4@host:6379",
                                "redis://:x%zz@host:6379",
                                "rediss://",
                                "redis-sentinel://h:1",
                                "redis-sentinel://h:1/",
                                "redis-sentinel://h:1,/m",
                                "'redis-sentinel://h:1/m'\\''x'",
                                "redis-sentinel://h/m",
                                "rediss-sentinel://h:1/m",
                                "redis-sentinel://h:1/m/x",
                                "redis-cluster://",
                                "redis-cluster://h",
                                "redis-cluster://h:1,",
                                "redis-cluster://h:1/0",
                                "rediss-cluster://h:1"}) {
    Result published = Run("publish " + project_ + " '" + site_.string() + "' --store " + bad);
    EXPECT_EQ(published.status, 2) << bad;
    EXPECT_EQ(published.err.rfind("adorio-host: ", 0), 0u) << bad << ": " << published.err;
    EXPECT_FALSE(fs::exists(site_)) << bad;
  }
}

TEST_F(Publishing, TheButtonsIdsAreListedBesideTheEndpointWithThoseOfPagesPublishedThereBefore) {
  ASSERT_EQ(Publish(site_.string()).status, 0);
  const std::string header =
      "<?php\n"
      "// Written by adorio-host publish: the ids of the buttons published into this folder, the only ids\n"
      "// the endpoint counts.\n"
      "return array(\n";
  EXPECT_EQ(Slurp(site_ / "adorio_ids.php"), header + "'Adorio1' => true,\n'Adorio2' => true,\n);\n");
  const std::string other = (dir_ / "other.prj").string();
  Run("new " + other);
  for (int i = 0; i < 3; ++i) Run("add " + other);
  Run("remove " + other + " Adorio1");
  ASSERT_EQ(Run("publish " + other + " '" + site_.string() + "'").status, 0);
  EXPECT_EQ(Slurp(site_ / "adorio_ids.php"),
            header + "'Adorio1' => true,\n'Adorio2' => true,\n'Adorio3' => true,\n);\n");
}

// The entries a limit adds to the configuration, with the secret in place of its 64 digits.
std::string WithoutSecret(std::string config) {
  const std::string entry = "'address_secret' => '";
  const std::size_t at = config.find(entry);
  if (at == std::string::npos || at + entry.size() + 64 > config.size()) return config;
  const std::string secret = config.substr(at + entry.size(), 64);
  if (secret.find_first_not_of("0123456789abcdef") != std::string::npos) return config;
  return config.replace(at + entry.size(), 64, "SECRET");
}

std::string SecretOf(const std::string& config) {
  const std::string entry = "'address_secret' => '";
  const std::size_t at = config.find(entry);
  return at == std::string::npos ? "" : config.substr(at + entry.size(), 64);
}

TEST_F(Publishing, PerAddressGoesIntoTheConfigurationWithASecretThatPublishingAgainKeeps) {
  ASSERT_EQ(Publish(site_.string(), "", " --per-address 3").status, 0);
  const std::string config = Slurp(site_ / "adorio_config.php");
  EXPECT_EQ(WithoutSecret(config),
            "<?php\n"
            "// Written by adorio-host publish --per-address: at most 3 likes of a button from one address an hour.\n"
            "return array('per_address' => 3, 'address_secret' => 'SECRET');\n");
  ASSERT_EQ(Publish(site_.string(), "", " --per-address 5 --store redis://10.1.2.3:6380/2").status, 0);
  const std::string again = Slurp(site_ / "adorio_config.php");
  EXPECT_EQ(WithoutSecret(again),
            "<?php\n"
            "// Written by adorio-host publish --store: the like counts and the visitors' sessions are kept in Redis.\n"
            "return array('store' => 'redis', 'host' => '10.1.2.3', 'port' => 6380, 'database' => 2, "
            "'per_address' => 5, 'address_secret' => 'SECRET');\n");
  EXPECT_EQ(SecretOf(again), SecretOf(config));
  EXPECT_EQ(Slurp(site_ / "index.html").find(SecretOf(config)), std::string::npos);

  const fs::path elsewhere = dir_ / "elsewhere";
  ASSERT_EQ(Publish(elsewhere.string(), "", " --per-address 3").status, 0);
  EXPECT_NE(SecretOf(Slurp(elsewhere / "adorio_config.php")), SecretOf(config)) << "a secret of each site's own";
}

TEST_F(Publishing, PublishingWithoutTheLimitTakesOffTheLimitItWroteOnly) {
  ASSERT_EQ(Publish(site_.string(), "", " --per-address 3").status, 0);
  ASSERT_EQ(Publish(site_.string()).status, 0);
  EXPECT_FALSE(fs::exists(site_ / "adorio_config.php")) << "every like counts again";

  const std::string own = "<?php\nreturn array('per_address' => 9, 'address_secret' => 'x');\n";
  std::ofstream(site_ / "adorio_config.php") << own;
  ASSERT_EQ(Publish(site_.string()).status, 0);
  EXPECT_EQ(Slurp(site_ / "adorio_config.php"), own) << "a configuration of the user's own stays";

  ASSERT_EQ(Publish(site_.string(), "", " --force --per-address 3 --store redis://10.1.2.3:6380/2").status, 0);
  ASSERT_EQ(Publish(site_.string()).status, 0);
  EXPECT_NE(Slurp(site_ / "adorio_config.php").find("'store' => 'redis'"), std::string::npos)
      << "a store's configuration stays: the counts are there";
}

TEST_F(Publishing, PerAddressNeedsANumberFromOne) {
  for (const std::string bad : {"0", "-1", "x", "1000001", "''"}) {
    Result published = Publish(site_.string(), "", " --per-address " + bad);
    EXPECT_EQ(published.status, 2) << bad;
    EXPECT_NE(published.err.find("--per-address"), std::string::npos) << bad << ": " << published.err;
    EXPECT_FALSE(fs::exists(site_)) << bad;
  }
}

TEST_F(Publishing, PublishFolderThatCannotBeMadeIsAnError) {
  std::ofstream(dir_ / "plain-file") << "x";
  Result published = Publish((dir_ / "plain-file" / "site").string());
  EXPECT_EQ(published.status, 1);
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
  EXPECT_EQ(demo.status, 1);
  EXPECT_EQ(demo.err, "adorio-host: port " + port + " on 127.0.0.1 is in use\n");
  EXPECT_TRUE(fs::exists(dir_ / "demo" / "site" / "index.html")) << "published before serving";
}

}  // namespace
