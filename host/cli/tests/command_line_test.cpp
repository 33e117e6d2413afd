// The command line as a person types it: options in any order, a bad value
// refused in one line that names it, each command's own usage.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/system/tests/host_fixture.h"

namespace {

namespace fs = std::filesystem;

// A message without its final newline counts as 0, so the tests that expect 1 also require the
// line to be ended.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Gives each test a project holding one button, Adorio1, and a path for a published site. The site
// folder is not created here, so that a test can tell from its absence that a refused command
// wrote nothing.
class CommandLine : public HostCommands {
 protected:
  void SetUp() override {
    // The base class goes first, since the lines below use its project_ and dir_.
    HostCommands::SetUp();
    Run("new " + project_);
    Run("add " + project_);
    site_ = (dir_ / "site").string();
  }

  // The words with PROJECT and SITE standing for the test's own.
  std::string Filled(std::string words) const {
    // Replaces the first occurrence of each word only, which is enough as long as a command names
    // each path once. The site path is put in with quotes around it, the project path as it is.
    for (const auto& [name, path] : {std::pair{"PROJECT", project_}, std::pair{"SITE", "'" + site_ + "'"}}) {
      if (std::size_t at = words.find(name); at != std::string::npos) words.replace(at, std::string(name).size(), path);
    }
    return words;
  }

  std::string site_;
};

// The same publish command with its words in four orders must give the same site. In the last one
// SITE comes right after a --folders entry, although that option takes a list, and must still be
// read as the output folder.
TEST_F(CommandLine, PublishOptionsComeInAnyOrder) {
  for (std::string words : {
           "publish PROJECT SITE --folders 'js|js' --store redis://h:1",
           "publish PROJECT SITE --store redis://h:1 --folders 'js|js'",
           "publish --folders 'js|js' --store redis://h:1 PROJECT SITE",
           "publish --store redis://h:1 PROJECT --folders 'js|js' SITE",
       }) {
    // Starts each order without a site, so the files found below were written by this run and not
    // by the one before.
    fs::remove_all(site_);
    Result published = Run(Filled(words));
    ASSERT_EQ(published.status, 0) << words << ": " << published.err;
    EXPECT_NE(Slurp(fs::path(site_) / "adorio_config.php")
                  .find("return array('store' => 'redis', 'host' => 'h', 'port' => 1, 'database' => 0);\n"),
              std::string::npos)
        << words;
    // The entry js|js sends files ending in js to the folder js. The second check makes sure the
    // script was moved there and not written in both places.
    EXPECT_TRUE(fs::exists(fs::path(site_) / "js" / "adorio.min.js")) << words;
    EXPECT_FALSE(fs::exists(fs::path(site_) / "adorio.min.js")) << words;
  }
}

TEST_F(CommandLine, OptionsAndOperandsMix) {
  fs::create_directories(site_);
  Result counts = Run("counts --csv " + project_ + " '" + site_ + "'");
  EXPECT_EQ(counts.status, 0) << counts.err;
  EXPECT_EQ(counts.out.rfind("element,", 0), 0u) << counts.out;
  EXPECT_EQ(Run("show " + project_ + " Adorio1 --library /nowhere.pwx").status, 0) << "show needs no library";
  EXPECT_EQ(Run("info --library /nowhere.pwx").status, 1) << "the library named after the command is used";
}

TEST_F(CommandLine, MalformedValuesAreOneLineNamingTheValue) {
  struct Case {
    std::string command;
    std::string named;  // the part of the error that names what is wrong
  };
  const std::string png = " '" + (dir_ / "page.png").string() + "'";
  for (const Case& c : std::vector<Case>{
           {"publish PROJECT SITE --folders js", "--folders needs EXT|FOLDER, not \"js\""},
           {"publish PROJECT SITE --folders 'js|js' scripts", "--folders needs EXT|FOLDER, not \"scripts\""},
           {"publish PROJECT SITE --folders '|js'", "--folders needs EXT|FOLDER, not \"|js\""},
           {"publish PROJECT SITE --store redis://h:0", "\"0\""},
           {"publish PROJECT SITE --folders", "--folders needs a value"},
           {"demo --port 70000", "--port needs a number from 1 to 65535, not \"70000\""},
           {"demo --port http", "--port needs a number from 1 to 65535, not \"http\""},
           {"demo --port ' 80'", "--port needs a number from 1 to 65535, not \" 80\""},
           {"demo --port", "--port needs a value"},
           {"preview PROJECT" + png + " --dpi 0", "--dpi needs a number from 1 to 2400, not \"0\""},
           {"preview PROJECT" + png + " --dpi 96x", "--dpi needs a number from 1 to 2400, not \"96x\""},
           {"preview PROJECT" + png + " --dpi 2401", "--dpi needs a number from 1 to 2400, not \"2401\""},
           {"preview PROJECT" + png + " --dpi", "--dpi needs a value"},
           {"counts PROJECT SITE --reset", "counts takes --reset ELEMENT or --reset --all"},
           {"counts PROJECT SITE --all", "counts takes --reset ELEMENT or --reset --all"},
           {"counts PROJECT SITE --reset Adorio1 --all", "counts takes --reset ELEMENT or --reset --all"},
           {"counts PROJECT SITE --csv --prune", "--csv"},
           {"counts PROJECT SITE --days 0", "--days needs a number from 1 to 400, not \"0\""},
           {"counts PROJECT SITE --days 401", "--days needs a number from 1 to 400, not \"401\""},
           {"counts PROJECT SITE --days 3 --prune", "--days"},
           {"check SITE", "check takes the site's address (http:// or https://), not a folder"},
           {"show PROJECT Adorio1 --frobnicate", "show has no option --frobnicate"},
       }) {
    Result result = Run(Filled(c.command));
    EXPECT_EQ(result.status, 2) << c.command;
    EXPECT_EQ(result.out, "") << c.command;
    EXPECT_EQ(LineCount(result.err), 1) << c.command << ": " << result.err;
    EXPECT_EQ(result.err.rfind("adorio-host: ", 0), 0u) << c.command << ": " << result.err;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << c.command << ": " << result.err;
    EXPECT_FALSE(fs::exists(site_)) << c.command;
    EXPECT_FALSE(fs::exists(dir_ / "page.png")) << c.command;
  }
}

TEST_F(CommandLine, EachCommandTellsItsOwnUsage) {
  struct Case {
    std::string command;
    std::vector<std::string> told;  // the usage line, then what it lists
  };
  for (const Case& c : std::vector<Case>{
           {"help", {"usage: adorio-host help [COMMAND]\n"}},
           {"info", {"usage: adorio-host info\n"}},
           {"icons", {"usage: adorio-host icons LIBRARY [FILTER]\n", "\n  LIBRARY ", "\n  FILTER "}},
           {"add", {"usage: adorio-host add PROJECT [Name=Value ...]\n", "\n  PROJECT ", "\n  Name=Value "}},
           {"set", {"usage: adorio-host set PROJECT ELEMENT Name=Value ...\n", "\n  ELEMENT "}},
           {"publish",
            {"usage: adorio-host publish PROJECT OUTDIR [--store STORE] "
             "[--per-address N] [--csp] [--force] [--folders EXT|FOLDER ...]\n",
             "\n  OUTDIR ", "\n  --store STORE ",
             "redis-sentinel://[USER:PASSWORD@]HOST:PORT[,HOST:PORT...]/MASTER[/DB]",
             "redis-cluster://[USER:PASSWORD@]HOST:PORT[,HOST:PORT...]", "\n  --per-address N ", "\n  --csp ",
             "\n  --force ", "\n  --folders EXT|FOLDER ... "}},
           {"counts",
            {"usage: adorio-host counts PROJECT SOURCE [--csv] [--chart OUT.png] [--days N] [--reset ELEMENT|--all] "
             "[--prune]\n",
             "\n  SOURCE ", "\n  --csv ", "\n  --chart OUT.png ", "\n  --days N ", "\n  --reset ELEMENT|--all ",
             "\n  --prune "}},
           {"check", {"usage: adorio-host check ADDRESS\n", "\n  ADDRESS "}},
           {"demo", {"usage: adorio-host demo [--port N] [--dir DIR]\n", "\n  --port N ", "\n  --dir DIR "}},
           {"preview", {"usage: adorio-host preview PROJECT OUT.png [--dpi N]\n", "\n  OUT.png ", "\n  --dpi N "}},
           {"edit", {"usage: adorio-host edit PROJECT ELEMENT\n"}},
       }) {
    Result help = Run("--library /nowhere.pwx help " + c.command);
    EXPECT_EQ(help.status, 0) << c.command << ": " << help.err;
    EXPECT_EQ(help.err, "") << c.command;
    EXPECT_EQ(help.out.rfind(c.told[0], 0), 0u) << c.command << ": " << help.out;
    for (const std::string& told : c.told)
      EXPECT_NE(help.out.find(told), std::string::npos) << c.command << ": " << told;
    for (const std::string& asked : {c.command + " --help", c.command + " -h", "help " + c.command}) {
      Result again = Run(asked);
      EXPECT_EQ(again.status, 0) << asked;
      EXPECT_EQ(again.out, help.out) << asked;
    }
  }
  Result unknown = Run("help frobnicate");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "adorio-host: unknown command frobnicate (adorio-host help lists the commands)\n");
}

// The second form shows that the version is answered even when a library that cannot be loaded is
// named before it.
TEST_F(CommandLine, VersionIsTheProgramsOwn) {
  for (std::string asked : {"--version", "--library /nowhere.pwx --version"}) {
    Result version = Run(asked);
    EXPECT_EQ(version.status, 0) << asked;
    EXPECT_EQ(version.out, "adorio-host 1.0.0\n") << asked;
    EXPECT_EQ(version.err, "") << asked;
  }
  // The newline before the option means it has a line of its own in the general help.
  EXPECT_NE(Run("help").out.find("\n--version: "), std::string::npos);
}

}  // namespace
