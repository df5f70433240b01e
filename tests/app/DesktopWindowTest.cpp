// Plays the game in a real window on a virtual X server, driven by xdotool, and follows it through the
// app's --trace-state lines.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/DesktopApp.h"
#include "app/DesktopHost.h"
#include "app/HostLoop.h"
#include "app/HostProbe.h"
#include "app/Runtime.h"
#include "app/StartScenes.h"
#include "app/StateTrace.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/Window.h"

extern char** environ;

namespace ringshot {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (fs::exists(fs::path(dirs.substr(start, end - start)) / program)) return true;
        start = end + 1;
    }
    return false;
}

std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// The environment with DISPLAY replaced.
std::vector<std::string> environmentWith(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    env.push_back("DISPLAY=" + display);
    return env;
}

// A child process with its standard output (and, if asked, its standard error) read line by line on a
// thread.
class Child {
public:
    Child(std::vector<std::string> args, std::vector<std::string> env, bool withErrors = false) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (withErrors) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv = argvOf(args);
        std::vector<char*> envp = argvOf(env);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        reader_ = std::thread([this, fd = out[0]] { readLines(fd); });
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::size_t lineCount() {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }
    // The index of the first line from `from` on that matches, waiting up to the timeout; nullopt if none.
    std::optional<std::size_t> waitFor(const std::function<bool(const std::string&)>& match, std::size_t from,
                                       milliseconds timeout) {
        std::unique_lock lock(mutex_);
        const auto deadline = Clock::now() + timeout;
        std::size_t next = from;
        for (;;) {
            for (; next < lines_.size(); ++next)
                if (match(lines_[next])) return next;
            if (closed_ || changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
                for (; next < lines_.size(); ++next)
                    if (match(lines_[next])) return next;
                return std::nullopt;
            }
        }
    }
    // Waits for the process to end; its exit status, or nullopt after the timeout.
    std::optional<int> wait(milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
        return std::nullopt;
    }

private:
    void readLines(int fd) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end;
            std::lock_guard lock(mutex_);
            while ((end = pending.find('\n')) != std::string::npos) {
                lines_.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            changed_.notify_all();
        }
        close(fd);
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool closed_ = false;
};

// Prints the game's trace when the test has failed by the time it goes.
struct TraceDump {
    Child& child;
    ~TraceDump() {
        if (!::testing::Test::HasFailure()) return;
        std::string text;
        for (const std::string& line : child.lines()) text += "  " + line + "\n";
        std::fprintf(stderr, "the game's trace:\n%s", text.c_str());
    }
};

bool startsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

// The numbers of a board line: blocks, score, hp, paused, hand, fits.
struct Board {
    int blocks = -1, score = 0, hp = 0, paused = 0, hand = 0, fits = 0;
};
std::optional<Board> parseBoard(const std::string& line) {
    static const std::regex pattern(
        R"(board blocks=(\d+) score=(-?\d+) hp=(-?\d+) paused=(\d) hand=(\d) selected=-?\d+,-?\d+ fits=(\d))");
    std::smatch m;
    if (!std::regex_match(line, m, pattern)) return std::nullopt;
    return Board{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]),
                 std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
}

std::optional<float> headYaw(const std::string& line) {
    static const std::regex pattern(R"(head yaw=(-?[\d.]+) pitch=(-?[\d.]+))");
    std::smatch m;
    if (!std::regex_match(line, m, pattern)) return std::nullopt;
    return std::stof(m[1]);
}

// A key's press and release in SDL's queue, as the window reports them.
void pushKey(SDL_Scancode code) {
    for (const bool down : {true, false}) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        SDL_PushEvent(&event);
    }
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (tools/deps installs them)";
        const char* base = std::getenv("RINGSHOT_TEST_TMP");
        dataDir = fs::path(base ? base : fs::temp_directory_path().string()) /
                  ("desktop-window-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        startServer();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    }
    void TearDown() override {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        fs::remove_all(dataDir);
        fs::remove(dataDir.parent_path() / (dataDir.filename().string() + ".lsan"));
    }

    // Xvfb picks a free display itself and writes its number to the pipe.
    void startServer() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::vector<std::string> args = {
            "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv = argvOf(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            server = -1;
            close(fds[0]);
            return;
        }
        std::string number;
        pollfd waiting{fds[0], POLLIN, 0};
        const auto deadline = Clock::now() + milliseconds(10000);
        while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
            if (poll(&waiting, 1, 100) <= 0) continue;
            char c[16];
            const ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (!number.empty()) display = ":" + number;
    }

    // With `sound`, the run opens the sound device (no --mute), `extraEnv` is added to its environment
    // and its standard error is read with the output.
    std::unique_ptr<Child> launch(std::vector<std::string> extra, bool sound = false,
                                  const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> args = {RINGSHOT_BINARY, "--data-dir", dataDir.string(),
                                         "--trace-state", "--seed",     "7"};
        if (!sound) args.push_back("--mute");
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<std::string> env = environmentWith(display);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        // Under the leak checker: libdbus (which SDL opens for the session bus) keeps a buffer that only
        // its dbus_shutdown frees, and this SDL does not call it. Not ours; everything else is checked.
        const fs::path suppressions = dataDir.parent_path() / (dataDir.filename().string() + ".lsan");
        {
            std::FILE* file = std::fopen(suppressions.c_str(), "w");
            if (file) {
                std::fputs("leak:libdbus-1.so\n", file);
                // A headset run: the OpenXR loader keeps its runtime manifests for the process, and the
                // EGL loaders and Mesa keep theirs.
                for (const char* library :
                     {"libopenxr_loader.so", "libEGL_mesa.so", "libEGL.so", "libGLdispatch.so",
                      "swrast_dri.so", "libgallium", "libLLVM", "libglapi.so", "libgbm.so"})
                    std::fprintf(file, "leak:%s\n", library);
                std::fclose(file);
            }
        }
        std::string lsan = "LSAN_OPTIONS=suppressions=" + suppressions.string();
        for (auto it = env.begin(); it != env.end(); ++it)
            if (it->rfind("LSAN_OPTIONS=", 0) == 0) {
                lsan = *it + ":suppressions=" + suppressions.string();
                env.erase(it);
                break;
            }
        env.push_back(lsan);
        return std::make_unique<Child>(args, env, sound);
    }

    // Runs xdotool to the end; its standard output.
    std::string xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        Child tool(args, environmentWith(display));
        EXPECT_TRUE(tool.started());
        const std::optional<int> status = tool.wait(milliseconds(10000));
        EXPECT_EQ(status, 0) << "xdotool " << args[1];
        tool.waitFor([](const std::string&) { return false; }, 0, milliseconds(200));
        std::string out;
        for (const std::string& line : tool.lines()) out += line + "\n";
        return out;
    }

    // Waits for the game's main flow and resizes its window to 720 x 400 (the size on disk after a run
    // that ends well); the window's id, empty (and failed) if any of it did not happen.
    std::string resizedMainFlowWindow(Child& game) {
        if (!game.started() ||
            !game.waitFor([](const std::string& l) { return startsWith(l, "scenes MainFlow"); }, 0,
                          milliseconds(20000))) {
            ADD_FAILURE() << "the main flow did not start";
            return {};
        }
        std::string window = xdotool({"search", "--name", "^Ringshot$"});
        window = window.substr(0, window.find('\n'));
        if (window.empty()) {
            ADD_FAILURE() << "no window";
            return {};
        }
        const std::size_t from = game.lineCount();
        xdotool({"windowsize", window, "720", "400"});
        if (!game.waitFor([](const std::string& l) { return l == "window 720x400 fullscreen=0"; }, from,
                          milliseconds(5000))) {
            ADD_FAILURE() << "the window did not take its new size";
            return {};
        }
        return window;
    }

    // The window's host in this process, on the test display, running the probe scene (its script set
    // by the caller) to the frame limit (0: none) or another way to quit. `opened` sees the host before
    // the loop runs, `ended` the runtime and the loop's outcome before the runtime goes. The trace's
    // lines that start with one of `topics`.
    std::vector<std::string> runInProcess(
        int frameLimit, const std::vector<std::string>& topics,
        const std::function<void(DesktopHost&)>& opened,
        const std::function<void(Runtime&, const HostLoop::Outcome&)>& ended) {
        setenv("DISPLAY", display.c_str(), 1);
        Debug::setEcho(false);
        SceneRegistry registry;
        test::HostProbe::registerIn(registry);
        DesktopOptions options;
        options.width = 640;
        options.height = 360;
        options.mute = true;
        Runtime::Options runtimeOptions = desktopRuntimeOptions(options, dataDir);
        runtimeOptions.soundDevice = false;
        std::ostringstream traced;
        {
            Runtime runtime(runtimeOptions, registry);
            std::ostringstream err;
            std::unique_ptr<DesktopHost> host = DesktopHost::open(runtime, options, false, err);
            if (!host) {
                ADD_FAILURE() << err.str();
                return {};
            }
            if (opened) opened(*host);
            StateTrace trace(traced);
            if (!loadStartScenes(runtime, {test::HostProbe::kScene}, err)) {
                ADD_FAILURE() << err.str();
                return {};
            }
            HostLoop loop(runtime, {frameLimit, &trace});
            const HostLoop::Outcome outcome = loop.run(*host);
            if (ended) ended(runtime, outcome);
        }
        std::vector<std::string> lines;
        std::istringstream in(traced.str());
        for (std::string line; std::getline(in, line);)
            for (const std::string& topic : topics)
                if (startsWith(line, topic + " ")) lines.push_back(line);
        return lines;
    }

    fs::path dataDir;
    pid_t server = -1;
    std::string display;
};

// The instructions name the controls in hand: the first lesson asks for a left click while the mouse
// is used, for A once a game controller is plugged in and pressed, and for a click again when the
// mouse moves.
TEST_F(DesktopWindow, SwitchingFromTheMouseToAGamepadAndBackChangesThePrompts) {
    auto game = launch({"--size", "640x360", "--virtual-gamepad", "120"});
    ASSERT_TRUE(game->started());
    const TraceDump dump{*game};
    const auto is = [](const char* text) { return [text](const std::string& l) { return l == text; }; };
    const auto mouse = game->waitFor(is("prompt LessonShoot left click"), 0, milliseconds(20000));
    ASSERT_TRUE(mouse) << "the first lesson did not ask for a click";
    const auto pad = game->waitFor(is("active Gamepad"), *mouse, milliseconds(20000));
    ASSERT_TRUE(pad) << "the virtual gamepad was not used";
    const auto asked = game->waitFor(
        [](const std::string& l) { return startsWith(l, "prompt LessonShoot "); }, *pad, milliseconds(3000));
    ASSERT_TRUE(asked);
    EXPECT_EQ(game->lines()[*asked], "prompt LessonShoot press A");

    std::string window = xdotool({"search", "--name", "^Ringshot$"});
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty()) << "no window named Ringshot";
    const std::size_t from = game->lineCount();
    xdotool({"mousemove", "--window", window, "300", "170"});
    xdotool({"mousemove", "--window", window, "320", "180"});
    EXPECT_TRUE(game->waitFor(is("prompt LessonShoot left click"), from, milliseconds(5000)))
        << "moving the mouse did not bring its prompt back";
    kill(game->pid(), SIGTERM);
    game->wait(milliseconds(10000));
}

TEST_F(DesktopWindow, PlayLookAimShootPauseAndQuitWithTheMouseAndKeys) {
    auto game = launch({"--scene", "GameStage", "--size", "640x360"});
    ASSERT_TRUE(game->started());
    const TraceDump dump{*game};
    const auto ready =
        game->waitFor([](const std::string& l) { return startsWith(l, "ready "); }, 0, milliseconds(20000));
    ASSERT_TRUE(ready) << "the window did not show a first frame";
    ASSERT_TRUE(game->waitFor([](const std::string& l) { return l == "scenes MainCamera,GameStage"; }, 0,
                              milliseconds(0)))
        << "the game's scenes were not opened";
    std::string window = xdotool({"search", "--name", "^Ringshot$"});
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty()) << "no window named Ringshot";

    // The head looks around while the right button is held.
    xdotool({"mousemove", "--window", window, "320", "180"});
    std::size_t from = game->lineCount();
    xdotool({"mousedown", "3"});
    for (int i = 0; i < 5; ++i) xdotool({"mousemove_relative", "--", "20", "0"});
    xdotool({"mouseup", "3"});
    EXPECT_TRUE(
        game->waitFor([](const std::string& l) { return l == "press mouse1"; }, from, milliseconds(3000)));
    EXPECT_TRUE(game->waitFor(
        [](const std::string& l) {
            const auto y = headYaw(l);
            return y && *y > 10.0f && *y < 40.0f;
        },
        from, milliseconds(3000)))
        << "dragging 100 pixels to the right did not turn the head right";
    ASSERT_TRUE(
        game->waitFor([](const std::string& l) { return l == "release mouse1"; }, from, milliseconds(3000)));

    // R recentres the view: the head looks straight ahead again.
    from = game->lineCount();
    xdotool({"key", "r"});
    EXPECT_TRUE(game->waitFor(
        [](const std::string& l) {
            const auto y = headYaw(l);
            return y && std::fabs(*y) < 0.5f;
        },
        from, milliseconds(3000)))
        << "R did not recentre the view";

    // The pointer aims: moving it changes the hand's ray.
    from = game->lineCount();
    xdotool({"mousemove", "--window", window, "200", "120"});
    EXPECT_TRUE(
        game->waitFor([](const std::string& l) { return startsWith(l, "aim "); }, from, milliseconds(3000)));

    // A click shoots: sweep the pointer until the held piece would land where it aims, click, and see
    // the shot in the frame of the press and the piece's blocks join the ring.
    bool landed = false;
    const auto latestBoard = [&] {
        std::optional<Board> board;
        for (const std::string& line : game->lines())
            if (auto b = parseBoard(line)) board = b;
        return board;
    };
    const auto deadline = Clock::now() + milliseconds(25000);
    for (int attempt = 0; !landed && Clock::now() < deadline; ++attempt) {
        const int x = 60 + (attempt * 53) % 520, y = 60 + (attempt * 37) % 240;
        xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(milliseconds(120));
        const std::optional<Board> before = latestBoard();
        if (!before || !before->hand || !before->fits) continue;
        from = game->lineCount();
        xdotool({"click", "1"});
        const auto press =
            game->waitFor([](const std::string& l) { return l == "press mouse0"; }, from, milliseconds(3000));
        ASSERT_TRUE(press) << "the click did not arrive as mouse button 0";
        const auto shot = game->waitFor([](const std::string& l) { return parseBoard(l).has_value(); },
                                        *press, milliseconds(1500));
        if (!shot || parseBoard(game->lines()[*shot])->hand != 0) continue;  // the piece was still flying in
        ASSERT_TRUE(game->waitFor([](const std::string& l) { return l == "release mouse0"; }, *press,
                                  milliseconds(3000)));
        const Board aimed = *before;
        const auto grown = game->waitFor(
            [&](const std::string& l) {
                const auto b = parseBoard(l);
                return b && b->blocks > aimed.blocks && b->hp == aimed.hp;
            },
            *shot, milliseconds(3000));
        landed = grown.has_value();
    }
    EXPECT_TRUE(landed) << "no click landed a piece in the ring";

    // Escape pauses when it is released, not while it is held. The game reads it only while a piece is
    // in the hand and not flying in, so wait for the next piece to arrive.
    ASSERT_TRUE(game->waitFor(
        [](const std::string& l) {
            const auto b = parseBoard(l);
            return b && b->hand;
        },
        game->lineCount() > 0 ? game->lineCount() - 1 : 0, milliseconds(3000)));
    std::this_thread::sleep_for(milliseconds(700));
    from = game->lineCount();
    xdotool({"keydown", "Escape"});
    ASSERT_TRUE(
        game->waitFor([](const std::string& l) { return l == "press Escape"; }, from, milliseconds(3000)));
    std::this_thread::sleep_for(milliseconds(600));
    EXPECT_FALSE(game->waitFor(
        [](const std::string& l) {
            const auto b = parseBoard(l);
            return b && b->paused;
        },
        from, milliseconds(0)))
        << "paused while Escape was still held";
    xdotool({"keyup", "Escape"});
    EXPECT_TRUE(game->waitFor(
        [](const std::string& l) {
            const auto b = parseBoard(l);
            return b && b->paused;
        },
        from, milliseconds(3000)))
        << "releasing Escape did not pause the game";

    // A size set during play is a preference; quitting (SIGTERM, as SDL reports a closed session) flushes it.
    from = game->lineCount();
    xdotool({"windowsize", window, "800", "450"});
    EXPECT_TRUE(game->waitFor([](const std::string& l) { return l == "window 800x450 fullscreen=0"; }, from,
                              milliseconds(5000)));
    from = game->lineCount();
    kill(game->pid(), SIGTERM);
    EXPECT_EQ(game->wait(milliseconds(10000)), 0);
    EXPECT_TRUE(
        game->waitFor([](const std::string& l) { return startsWith(l, "quit "); }, from, milliseconds(1000)));
    {
        PreferenceStore saved(dataDir);
        EXPECT_EQ(saved.GetInt(kWindowWidthKey), 800);
        EXPECT_EQ(saved.GetInt(kWindowHeightKey), 450);
    }

    // The next start opens the window at that size.
    auto again = launch({"--scene", "GameStage", "--frames", "3"});
    EXPECT_TRUE(again->waitFor([](const std::string& l) { return startsWith(l, "window "); }, 0,
                               milliseconds(20000)));
    EXPECT_EQ(again->wait(milliseconds(20000)), 0);
    const std::vector<std::string> lines = again->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "window 800x450 fullscreen=0");
}

}  // namespace
}  // namespace ringshot

namespace ringshot {
namespace {

TEST_F(DesktopWindow, ALongEscapeOpensTheSystemMenuWhoseQuitEndsTheRunAndKeepsThePreferences) {
    auto game = launch({"--size", "640x360"});
    const std::string window = resizedMainFlowWindow(*game);
    ASSERT_FALSE(window.empty());
    const std::size_t from = game->lineCount();
    xdotool({"keydown", "Escape"});
    const auto opened = game->waitFor([](const std::string& l) { return l == "overlay open GlobalMenu"; },
                                      from, milliseconds(5000));
    xdotool({"keyup", "Escape"});
    ASSERT_TRUE(opened) << "holding Escape did not open the system menu";
    // Letting go of the long press leaves the menu open; the game is suspended under it.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_FALSE(game->waitFor(
        [](const std::string& l) { return startsWith(l, "overlay ") && l != "overlay open GlobalMenu"; },
        *opened, milliseconds(0)));
    EXPECT_FALSE(
        game->waitFor([](const std::string& l) { return l == "release Escape"; }, *opened, milliseconds(0)));

    // "Quit" sits 65 of the panel's 600 units below the middle of the window.
    xdotool({"mousemove", "--window", window, "360",
             std::to_string(static_cast<int>(400 * (0.5 + 65.0 / 600.0)))});
    xdotool({"click", "1"});
    EXPECT_TRUE(
        game->waitFor([](const std::string& l) { return l == "overlay Quit"; }, *opened, milliseconds(5000)));
    EXPECT_EQ(game->wait(milliseconds(10000)), 0);
    PreferenceStore saved(dataDir);
    EXPECT_EQ(saved.GetInt(kWindowWidthKey), 720);
    EXPECT_EQ(saved.GetInt(kWindowHeightKey), 400);
}

// Another program destroying the window (xdotool's windowclose, a close that does not ask) ends the run
// as a closed window does: exit 0, the preferences on disk, and the next start finds the folder free.
TEST_F(DesktopWindow, AWindowDestroyedFromOutsideEndsTheRunAsAClosedOne) {
    auto game = launch({"--size", "640x360"});
    const std::string window = resizedMainFlowWindow(*game);
    ASSERT_FALSE(window.empty());
    const std::size_t from = game->lineCount();
    xdotool({"windowclose", window});
    EXPECT_TRUE(
        game->waitFor([](const std::string& l) { return startsWith(l, "quit "); }, from, milliseconds(5000)));
    EXPECT_EQ(game->wait(milliseconds(10000)), 0);
    PreferenceStore saved(dataDir);
    EXPECT_EQ(saved.GetInt(kWindowWidthKey), 720);
    auto again = launch({"--size", "640x360"});
    ASSERT_TRUE(again->started());
    EXPECT_TRUE(again->waitFor([](const std::string& l) { return startsWith(l, "scenes MainFlow"); }, 0,
                               milliseconds(20000)))
        << "the next start did not get the data folder";
}

TEST_F(DesktopWindow, WithoutASoundDeviceTheGameSaysSoOnceAndPlaysOn) {
    // OpenAL Soft is pointed at an ALSA device that does not exist, as on a machine without a sound card
    // (where ALSA and OpenAL used to print ten error lines between them).
    const fs::path conf = dataDir.parent_path() / (dataDir.filename().string() + ".alsoftrc");
    {
        std::FILE* file = std::fopen(conf.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("[general]\ndrivers = alsa\n[alsa]\ndevice = ringshot_no_such_device\n", file);
        std::fclose(file);
    }
    auto game = launch({"--scene", "GameStage", "--size", "640x360", "--frames", "120"}, true,
                       {"ALSOFT_CONF=" + conf.string(), "ALSOFT_DRIVERS=alsa"});
    ASSERT_TRUE(game->started());
    EXPECT_EQ(game->wait(milliseconds(30000)), 0);
    fs::remove(conf);
    int said = 0;
    std::string noise;
    const std::vector<std::string> lines = game->lines();
    for (const std::string& line : lines) {
        if (line == "no audio device: playing silently") ++said;
        if (startsWith(line, "ALSA lib") || startsWith(line, "AL lib")) noise += line + "\n";
    }
    EXPECT_EQ(said, 1);
    EXPECT_EQ(noise, "");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l == "quit 120 frames";
    })) << "the game did not run its frames";
}

// The window's host in this process, on the virtual display: the game's quit dialog is the overlay, the
// keys choose its Quit, and what the last pass changed (the fullscreen switch pressed with it, which no
// frame hands to the disk) is saved by the time the loop returns.
TEST_F(DesktopWindow, TheOverlaysQuitEndsTheHostLoopWithTheLastChangesSaved) {
    // Pushed during frame 3, read in the next pass with the overlay open.
    test::HostProbe::reset({3, 0, [&](int frame) {
                                if (frame != 3) return;
                                pushKey(SDL_SCANCODE_F11);
                                pushKey(SDL_SCANCODE_DOWN);
                                pushKey(SDL_SCANCODE_SPACE);
                            }});
    const std::vector<std::string> lines = runInProcess(
        0, {"overlay", "quit", "ready"}, {}, [&](Runtime& runtime, const HostLoop::Outcome& outcome) {
            EXPECT_EQ(outcome.frames, 3);
            EXPECT_EQ(test::HostProbe::frames, 3);
            EXPECT_TRUE(outcome.saved);
            EXPECT_EQ(runtime.input().backend(), nullptr);
            PreferenceStore saved(dataDir);
            EXPECT_EQ(saved.GetInt(test::HostProbe::kFramesKey), 3);
            EXPECT_EQ(saved.GetInt(kFullscreenKey), 1) << "the switch in the last pass is on disk";
        });
    EXPECT_EQ(lines, (std::vector<std::string>{"ready 640x360", "overlay open QuitDialog", "overlay Quit",
                                               "quit 3 frames"}));
}

// Minimising the window in the middle of a game suspends it under the system menu: no game frame runs
// until the player comes back and chooses (here Quit, with the keys, in the same pass).
TEST_F(DesktopWindow, MinimisingTheWindowSuspendsTheGameUnderTheSystemMenu) {
    unsigned windowId = 0;
    test::HostProbe::reset({0, 0, [&](int frame) {
                                if (frame != 3) return;
                                SDL_Event minimised{};
                                minimised.type = SDL_WINDOWEVENT;
                                minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
                                minimised.window.windowID = windowId;
                                SDL_PushEvent(&minimised);
                                pushKey(SDL_SCANCODE_DOWN);
                                pushKey(SDL_SCANCODE_SPACE);
                            }});
    // Without the suspension the game would run on to the frame limit.
    const std::vector<std::string> lines = runInProcess(
        20, {"overlay", "quit"}, [&](DesktopHost& host) { windowId = host.window().id(); },
        [](Runtime&, const HostLoop::Outcome& outcome) {
            EXPECT_EQ(outcome.frames, 3);
            EXPECT_EQ(test::HostProbe::frames, 3);
        });
    EXPECT_EQ(lines, (std::vector<std::string>{"overlay open GlobalMenu", "overlay Quit", "quit 3 frames"}));
}

// `--vr` as a player starts it: on the test headset the game runs to its frame limit and the session
// ends through the runtime; with no OpenXR runtime at all the same options play in the window.
TEST_F(DesktopWindow, AHeadsetRunAndItsFallbackToTheWindowEndAtTheFrameLimit) {
    struct Case {
        const char* name;
        std::string runtimeManifest;
        std::vector<std::string> args;
        std::vector<std::string> expected;  // in this order among the lines
    };
    const Case cases[] = {
        {"the test headset",
         RINGSHOT_TEST_XR_MANIFEST,
         {"--vr", "--no-mirror", "--frames", "40"},
         {"ringshot: VR on Ringshot test headset (Ringshot test runtime)", "quit 40 frames"}},
        {"no OpenXR runtime",
         (dataDir.parent_path() / "no-such-runtime.json").string(),
         {"--vr", "--frames", "40", "--size", "640x360"},
         {"ringshot: no VR headset (no OpenXR runtime is installed or active); running in desktop mode",
          "window 640x360 fullscreen=0", "ready 640x360", "quit 40 frames"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = launch(c.args, false, {"XR_RUNTIME_JSON=" + c.runtimeManifest});
        ASSERT_TRUE(game->started());
        TraceDump dump{*game};
        EXPECT_EQ(game->wait(milliseconds(30000)), 0);
        game->waitFor([](const std::string&) { return false; }, 0, milliseconds(200));  // the last lines
        const std::vector<std::string> lines = game->lines();
        auto at = lines.begin();
        for (const std::string& line : c.expected) {
            at = std::find(at, lines.end(), line);
            EXPECT_NE(at, lines.end()) << "no '" << line << "' (in order)";
            if (at == lines.end()) break;
        }
    }
}

}  // namespace
}  // namespace ringshot
