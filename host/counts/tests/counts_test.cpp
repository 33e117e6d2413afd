// The owner's view of the like counts: from the publish folder or over HTTP
// from the site, and the tidying of a local count file.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "host/system/loopback.h"
#include "host/system/tests/host_fixture.h"

namespace {

namespace fs = std::filesystem;

// Answers every request on a loopback port with one fixed reply.
class FixedReplyServer {
 public:
  explicit FixedReplyServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    sockaddr_in address = host::Loopback(0);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started in the body, when all members are constructed. requested_ is declared after thread_,
    // so a thread started in the initializer list could touch a string that does not exist yet.
    thread_ = std::thread([this] { Serve(); });
  }
  ~FixedReplyServer() {
    // Wakes the accept that Serve is blocked in and makes it fail, which ends the loop; without
    // that, join would wait forever.
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }

  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The latest request. Serve stores it before it replies, so it is set by the time a client has
  // its answer.
  std::string Requested() const { return requested_; }

 private:
  void Serve() {
    // The loop's step closes the connection after each reply. A reply without a Content-Length
    // depends on this, as the close is what marks its end.
    for (int client; (client = accept(listener_, nullptr, nullptr)) >= 0; close(client)) {
      char request[4096];
      ssize_t got = recv(client, request, sizeof request, 0);
      if (got > 0) requested_ = std::string(request, static_cast<std::size_t>(got));
      for (std::size_t sent = 0; sent < reply_.size();) {
        // send may take just part of a large reply, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a client that hung up, as the host does on an oversized reply, into
        // an error return instead of a signal that would end the test program.
        ssize_t n = send(client, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
    }
  }

  std::string reply_;
  int listener_;
  int port_;
  std::thread thread_;
  std::string requested_;
};

std::string HttpReply(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

class Counts : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    Run("new " + project_);
    Run("add " + project_);
    Run("add " + project_ + " 'LikesText=Thumbs, up' IconName=thumbs-up");
    Run("add " + project_ + " 'IconLibrary=Material Icons' IconName=favorite");
    Run("remove " + project_ + " Adorio3");
    site_ = dir_ / "site";
    fs::create_directories(site_);
  }

  void WriteCounts(const std::string& bytes) const {
    std::ofstream(site_ / "adorio_db.txt", std::ios::binary) << bytes;
  }
  std::string Counts_() const { return Slurp(site_ / "adorio_db.txt"); }

  fs::path site_;
};

// Lenient as the endpoint: a count of "x" reads 0, " +7,junk" reads 7; the first record of an id counts.
constexpr const char* kCountFile = "Adorio2,12\r\nAdorio3,4\r\nAdorio1,x\nold,+7,junk\r\nAdorio2,99\r\nlast,-3";

TEST_F(Counts, TableAndCsvOfAPublishFolder) {
  WriteCounts(kCountFile);
  Result table = Run("counts " + project_ + " '" + site_.string() + "'");
  ASSERT_EQ(table.status, 0) << table.err;
  // Adorio2 shows 12 and not 99, because its first record counts. Adorio3, old and last have no
  // button, so they follow the placed ones, in the order of the file.
  EXPECT_EQ(table.out,
            "ELEMENT  LABEL                 ICON                    COUNT\n"
            "Adorio1  Likes                 Font Awesome/heart      0\n"
            "Adorio2  Thumbs, up            Font Awesome/thumbs-up  12\n"
            "Adorio3  (no button any more)                          4\n"
            "old      (no button any more)                          7\n"
            "last     (no button any more)                          -3\n");
  Result csv = Run("counts " + project_ + " '" + site_.string() + "' --csv");
  EXPECT_EQ(csv.out,
            "element,label,icon,count,on page\r\n"
            "Adorio1,Likes,Font Awesome/heart,0,yes\r\n"
            "Adorio2,\"Thumbs, up\",Font Awesome/thumbs-up,12,yes\r\n"
            "Adorio3,,,4,no\r\n"
            "old,,,7,no\r\n"
            "last,,,-3,no\r\n");
  EXPECT_EQ(Counts_(), kCountFile) << "reading changes nothing";
}

// Anyone can post an id: the table shows control characters escaped, and the
// spreadsheet takes no cell of it as a formula.
TEST_F(Counts, StrangersTextIsShownNotObeyed) {
  // Puts a formula's first character into a button's label, so that the guard is tested on labels
  // as well as on ids.
  Run("set " + project_ + " Adorio1 LikesText=@home");
  // Holds an id for each character the CSV guard looks for except the carriage return, which would
  // end the line. The others carry a terminal escape sequence, and a backslash with the UTF-8 form
  // of the control character U+009B.
  WriteCounts("\x1b]0;owned\x07,3\n=1+2,5\n@SUM(A1),1\n+cmd,1\n-2+3,1\n\tx,1\na\\b\xc2\x9b,2\n");
  Result table = Run("counts " + project_ + " '" + site_.string() + "'");
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out,
            "ELEMENT           LABEL                 ICON                    COUNT\n"
            "Adorio1           @home                 Font Awesome/heart      0\n"
            "Adorio2           Thumbs, up            Font Awesome/thumbs-up  0\n"
            "\\x1B]0;owned\\x07  (no button any more)                          3\n"
            "=1+2              (no button any more)                          5\n"
            "@SUM(A1)          (no button any more)                          1\n"
            "+cmd              (no button any more)                          1\n"
            "-2+3              (no button any more)                          1\n"
            "\\x09x             (no button any more)                          1\n"
            "a\\\\b\\xC2\\x9B      (no button any more)                          2\n");
  Result csv = Run("counts " + project_ + " '" + site_.string() + "' --csv");
  // The CSV keeps control characters as they are; just the apostrophe and the quoting apply. A tab
  // at the start of an id calls for the apostrophe but not for quotes.
  EXPECT_EQ(csv.out,
            "element,label,icon,count,on page\r\n"
            "Adorio1,'@home,Font Awesome/heart,0,yes\r\n"
            "Adorio2,\"Thumbs, up\",Font Awesome/thumbs-up,0,yes\r\n"
            "\x1b]0;owned\x07,,,3,no\r\n"
            "'=1+2,,,5,no\r\n"
            "'@SUM(A1),,,1,no\r\n"
            "'+cmd,,,1,no\r\n"
            "'-2+3,,,1,no\r\n"
            "'\tx,,,1,no\r\n"
            "a\\b\xc2\x9b,,,2,no\r\n");
}

// Columns line up on the terminal: a label of letters beyond ASCII takes a column a character.
TEST_F(Counts, ColumnsCountCharactersNotBytes) {
  Run("set " + project_ + " Adorio1 'LikesText=C\xC5\x93ur \xE2\x99\xA5'");
  WriteCounts("");
  Result table = Run("counts " + project_ + " '" + site_.string() + "'");
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out,
            "ELEMENT  LABEL       ICON                    COUNT\n"
            "Adorio1  C\xC5\x93ur \xE2\x99\xA5      Font Awesome/heart      0\n"
            "Adorio2  Thumbs, up  Font Awesome/thumbs-up  0\n");
}

TEST_F(Counts, ReadOverHttpBesideThePage) {
  FixedReplyServer server(HttpReply("200 OK", "Adorio1,3\r\nAdorio4,1\r\n"));
  Result table = Run("counts " + project_ + " " + server.Address() + "/shop/index.html");
  ASSERT_EQ(table.status, 0) << table.err;
  // The page's name gives way to the count file's, in the same folder.
  EXPECT_EQ(server.Requested().rfind("GET /shop/adorio_db.txt HTTP/1.1\r\n", 0), 0u) << server.Requested();
  EXPECT_NE(table.out.find("\nAdorio1  Likes                 Font Awesome/heart      3\n"), std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("\nAdorio4  (no button any more)                          1\n"), std::string::npos);
  // The last segment has no dot, so it is taken as a folder and leads to the same request.
  Run("counts " + project_ + " " + server.Address() + "/shop");
  EXPECT_EQ(server.Requested().rfind("GET /shop/adorio_db.txt ", 0), 0u) << server.Requested();
}

TEST_F(Counts, SiteWithoutVotesYetCountsNothing) {
  FixedReplyServer server(HttpReply("404 Not Found", "<html>not here</html>"));
  Result csv = Run("counts " + project_ + " " + server.Address() + "/ --csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "element,label,icon,count,on page\r\n"
            "Adorio1,Likes,Font Awesome/heart,0,yes\r\n"
            "Adorio2,\"Thumbs, up\",Font Awesome/thumbs-up,0,yes\r\n");
  // No counts were written in this test, so the folder has no count file either and must give the
  // same report as the 404 answer, whose HTML body must not be read as records.
  Result local = Run("counts " + project_ + " '" + site_.string() + "' --csv");
  EXPECT_EQ(local.out, csv.out);
}

TEST_F(Counts, HostileSitesAreBounded) {
  struct Case {
    std::string reply;
    std::string err;
  };
  for (const Case& c : std::vector<Case>{
           {HttpReply("500 Internal Server Error", "oops"), "answered with status 500"},
           {HttpReply("200 OK", std::string((64 << 20) + 1, '1')), "is larger than 64 MiB"},
           {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string((64 << 20) + 1, '1'), "is larger than 64 MiB"},
           {"not http at all", "cannot read"}}) {
    FixedReplyServer server(c.reply);
    Result result = Run("counts " + project_ + " " + server.Address() + "/");
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  Result ftp = Run("counts " + project_ + " ftp://127.0.0.1/");
  EXPECT_EQ(ftp.status, 1);
  EXPECT_NE(ftp.err.find("is neither a publish folder nor an http:// or https:// address"), std::string::npos);
}

TEST_F(Counts, ResetAndPruneKeepEveryOtherByte) {
  struct Case {
    std::string options;
    std::string after;
  };
  // Resetting Adorio2 rewrites both of its records, and last, which had no line end, gains a CR
  // LF. Pruning drops Adorio3, old and last, and leaves the LF after Adorio1,x as it was.
  for (const Case& c : std::vector<Case>{
           {"--reset Adorio2", "Adorio2,0\r\nAdorio3,4\r\nAdorio1,x\nold,+7,junk\r\nAdorio2,0\r\nlast,-3"},
           {"--reset last", "Adorio2,12\r\nAdorio3,4\r\nAdorio1,x\nold,+7,junk\r\nAdorio2,99\r\nlast,0\r\n"},
           {"--reset --all", "Adorio2,0\r\nAdorio3,0\r\nAdorio1,0\r\nold,0\r\nAdorio2,0\r\nlast,0\r\n"},
           {"--prune", "Adorio2,12\r\nAdorio1,x\nAdorio2,99\r\n"}}) {
    WriteCounts(kCountFile);
    // Differs from the usual mode of a new file, so a replacement that lost the old mode would
    // show.
    fs::permissions(site_ / "adorio_db.txt", fs::perms(0640));
    Result result = Run("counts " + project_ + " '" + site_.string() + "' " + c.options);
    EXPECT_EQ(result.status, 0) << c.options << ": " << result.err;
    EXPECT_EQ(Counts_(), c.after) << c.options;
    EXPECT_EQ(fs::status(site_ / "adorio_db.txt").permissions(), fs::perms(0640)) << c.options;
  }
  // Adorio1 still has its button, so pruning finds nothing to drop and the command has to say so.
  WriteCounts("Adorio1,5\r\n");
  Result nothing = Run("counts " + project_ + " '" + site_.string() + "' --prune");
  EXPECT_EQ(nothing.out, "nothing to change in " + site_.string() + "/adorio_db.txt\n");
  // The temporary file behind a replacement must be gone, while the lock file may stay.
  for (const auto& entry : fs::directory_iterator(site_)) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "adorio_db.txt" || name == "adorio_db.lock") << "left behind: " << name;
  }
}

TEST_F(Counts, ChangesWaitForTheEndpointsLockAndRefusePlantedLinks) {
  WriteCounts("Adorio1,5\r\n");
  Result held = Shell("flock '" + (site_ / "adorio_db.lock").string() + "' sh -c \"sleep 0.5; echo hello >> '" +
                      (site_ / "adorio_db.txt").string() + "'\" & sleep 0.2; '" + ADORIO_HOST + "' counts " + project_ +
                      " '" + site_.string() + "' --reset Adorio1; wait");
  EXPECT_EQ(held.status, 0) << held.err;
  EXPECT_EQ(Counts_(), "Adorio1,0\r\nhello\n") << "the reset came after the holder's change, not over it";

  fs::remove(site_ / "adorio_db.txt");
  std::ofstream(dir_ / "victim") << "Adorio1,5\r\n";
  fs::create_symlink(dir_ / "victim", site_ / "adorio_db.txt");
  Result linked = Run("counts " + project_ + " '" + site_.string() + "' --reset --all");
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(Slurp(dir_ / "victim"), "Adorio1,5\r\n");
  Result address = Run("counts " + project_ + " http://127.0.0.1:1/ --prune");
  EXPECT_EQ(address.status, 2);
  EXPECT_NE(address.err.find("publish folder"), std::string::npos) << address.err;
}

}  // namespace
