// Finding out what a terminal shows, against scripted answers: what kitty, xterm as a VT340,
// a terminal with neither and one that never answers send back.

#include "console/backends/terminal/graphics_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using namespace console::terminal;

// A terminal on the far end of a socket pair: reads the query, then after `delay` answers.
class ScriptedTerminal {
public:
    ScriptedTerminal(std::string answer, std::chrono::milliseconds delay) {
        socketpair(AF_UNIX, SOCK_STREAM, 0, fds_);
        thread_ = std::thread([this, answer = std::move(answer), delay] {
            std::string asked;
            char buffer[256];
            while (asked.find("\x1b[c") == std::string::npos) {
                const ssize_t n = read(fds_[1], buffer, sizeof buffer);
                if (n <= 0) return;
                asked.append(buffer, size_t(n));
            }
            query_ = asked;
            std::this_thread::sleep_for(delay);
            // A byte at a time, as a slow line delivers it.
            for (char c : answer)
                if (send(fds_[1], &c, 1, MSG_NOSIGNAL) != 1) return;
        });
    }
    ~ScriptedTerminal() {
        shutdown(fds_[0], SHUT_RDWR);
        thread_.join();
        close(fds_[0]);
        close(fds_[1]);
    }
    int fd() const { return fds_[0]; }
    const std::string& query() const { return query_; }

private:
    int fds_[2] = {-1, -1};
    std::string query_;
    std::thread thread_;
};

TEST(GraphicsProbe, ChoosesFromWhatTheTerminalAnswers) {
    using std::chrono::milliseconds;
    struct Case {
        const char* what;
        std::string answer;
        milliseconds delay;
        TerminalGraphics expected;
        std::string typed;  // what is left for the key decoder
    } cases[] = {
        // kitty 0.26: OK to the query image, its cell size, no sixel.
        {"kitty",
         "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c",
         milliseconds(0),
         {GraphicsProtocol::Kitty, 10, 20, 0, 0, 0},
         ""},
        // xterm -ti vt340 (patch 379): no cell size, 1024 registers, sixel up to its window.
        {"xterm as a VT340",
         "\x1b[?1;0;1024S\x1b[?2;0;480;312S\x1b[?63;1;2;4;6;9;15;16;22;28c",
         milliseconds(0),
         {GraphicsProtocol::Sixel, 0, 0, 1024, 480, 312},
         ""},
        // xterm as a VT420: XTSMGRAPHICS fails (status 3), no 4 among the attributes.
        {"neither",
         "\x1b[?1;3S\x1b[?2;3S\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
         milliseconds(0),
         {},
         ""},
        {"kitty refusing the image",
         "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c",
         milliseconds(0),
         {GraphicsProtocol::Sixel, 0, 0, 0, 0, 0},
         ""},
        // Keys typed while the answers came stay keys.
        {"keys in between",
         "a\x1b[A\x1b[?62;4c\x1b[B",
         milliseconds(0),
         {GraphicsProtocol::Sixel, 0, 0, 0, 0, 0},
         "a\x1b[A\x1b[B"},
        {"no answer in time", "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", milliseconds(1500), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTerminal terminal(c.answer, c.delay);
        std::string typed;
        const auto start = std::chrono::steady_clock::now();
        // A late answer comes well after a short timeout; a prompt one well within a long
        // timeout, so that a loaded machine can tell the two apart.
        const double timeout = c.delay.count() == 0 ? 3.0 : 0.3;
        const TerminalGraphics found = ProbeGraphics(terminal.fd(), terminal.fd(), timeout, typed);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(found, c.expected);
        if (c.delay.count() == 0) {
            EXPECT_EQ(typed, c.typed);
            EXPECT_LT(seconds, timeout / 2);  // the device attributes end the wait, not the timeout
        }
        EXPECT_EQ(terminal.query(), std::string(GraphicsQuery()));
    }
}

TEST(GraphicsProbe, ReadsAnswersSplitAnywhere) {
    const std::string answer = "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4c";
    for (size_t cut = 0; cut < answer.size(); ++cut) {
        GraphicsReplyReader reader;
        reader.Feed(answer.substr(0, cut));
        EXPECT_FALSE(reader.Complete()) << cut;
        reader.Feed(answer.substr(cut));
        ASSERT_TRUE(reader.Complete()) << cut;
        EXPECT_EQ(reader.Result(), (TerminalGraphics{GraphicsProtocol::Kitty, 8, 16, 0, 0, 0}));
        EXPECT_EQ(reader.OtherInput(), "");
    }
}

TEST(GraphicsProbe, TheSettingOverridesOnlyWithAKnownName) {
    EXPECT_EQ(GraphicsSetting("kitty"), GraphicsProtocol::Kitty);
    EXPECT_EQ(GraphicsSetting("sixel"), GraphicsProtocol::Sixel);
    EXPECT_EQ(GraphicsSetting("blocks"), GraphicsProtocol::Blocks);
    EXPECT_EQ(GraphicsSetting("Sixel"), std::nullopt);
    EXPECT_EQ(GraphicsSetting(""), std::nullopt);
    EXPECT_EQ(GraphicsSetting(nullptr), std::nullopt);
}

}  // namespace
