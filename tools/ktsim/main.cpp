// SPDX-License-Identifier: MIT
// ktsim: a simulated Kinetrope on a pseudo-terminal. It answers the host's
// queries as the chosen model does, plays a script of motion and buttons,
// and records what the host sends.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "packets.h"
#include "qrvprogram.h"
#include "script.h"

using namespace ktsim;
using Clock = std::chrono::steady_clock;

namespace {

// A signal ends the simulator: its handler writes to this pipe, which the
// main loop polls, so a signal between two polls is not missed.
int stopPipe[2] = {-1, -1};

void OnSignal(int)
{
    char c = 1;
    (void)!write(stopPipe[1], &c, 1);
}

struct Options {
    const Model* model = FindModel("K520");
    std::string link, record, script, sent;
    int baud = 9600;
    bool now = false;
};

std::string UsageLine(const char* program)
{
    return std::string("Usage: ") + program +
           " [--model NAME] [--link PATH] [--record FILE] [--script FILE|-] [--sent FILE] [--baud N] [--now]\n";
}

std::string UsageText(const char* program)
{
    std::string text = UsageLine(program) + "Models:";
    for (std::string_view name : ModelNames())
        text += " " + std::string(name);
    return text + "\n";
}

[[noreturn]] void Usage(const char* program, int status)
{
    fputs(UsageText(program).c_str(), status ? stderr : stdout);
    exit(status);
}

[[noreturn]] void UnknownOption(const char* program, const char* option)
{
    fprintf(stderr, "%s: unknown option %s\n%s", program, option, UsageLine(program).c_str());
    exit(2);
}

Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; i++) {
        std::string_view a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                Usage(argv[0], 2);
            return argv[++i];
        };
        if (a == "--model") {
            const char* name = value();
            o.model = FindModel(name);
            if (!o.model) {
                fprintf(stderr, "%s: unknown model %s\n", argv[0], name);
                Usage(argv[0], 2);
            }
        } else if (a == "--link") {
            o.link = value();
        } else if (a == "--record") {
            o.record = value();
        } else if (a == "--sent") {
            o.sent = value();
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--baud") {
            o.baud = atoi(value());
            if (o.baud < 0)
                Usage(argv[0], 2);
        } else if (a == "--now") {
            o.now = true;
        } else if (a == "-h") {
            Usage(argv[0], 0);
        } else {
            UnknownOption(argv[0], argv[i]);
        }
    }
    return o;
}

double Seconds(Clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// One line of the record: a timestamp and the command with its bytes escaped.
std::string RecordLine(double when, std::string_view command)
{
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%.6f ", when);
    std::string line = stamp;
    for (unsigned char c : command) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\n')
            line += "\\n";
        else if (c >= 0x20 && c < 0x7F)
            line += static_cast<char>(c);
        else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            line += hex;
        }
    }
    return line + "\n";
}

class Simulator {
public:
    explicit Simulator(const Options& o) : opt_(o), model_(*o.model), right_(o.model->rightHanded), open_(o.now) {}

    bool Start();
    void Run();
    void Stop();

private:
    bool Pause(Clock::time_point until);
    void Send(const std::string& bytes);
    void HostBytes();
    void HostCommandsDue(Clock::time_point now);
    void HostCommand(const std::string& command);
    void ScriptBytes();
    void RunScript();
    void Execute(const Command& c);
    void Buttons();
    void Tick(Clock::time_point now);
    int Timeout(Clock::time_point now) const;

    Options opt_;
    const Model& model_;
    bool right_;
    bool open_;  // the script runs: the host has initialised the device
    bool quit_ = false;
    uint32_t pressed_ = 0;
    int master_ = -1, slave_ = -1;
    std::string slavePath_;
    FILE* record_ = nullptr;
    FILE* sent_ = nullptr;  // when each stream packet went out
    Clock::time_point lineFree_{};
    // The host's bytes read but not yet a whole command, and the commands
    // whose last byte the line has not yet carried to the device.
    std::string host_;
    Clock::time_point hostLineFree_{};
    struct HostCommandOnLine {
        Clock::time_point arrives;
        std::string command;
    };
    std::deque<HostCommandOnLine> hostCommands_;

    int scriptFd_ = -1;
    std::string scriptText_;
    std::deque<std::string> lines_;
    int lineNumber_ = 0;

    Clock::time_point pauseUntil_{};
    int waveLeft_ = 0, waveStep_ = 0, waveRate_ = 50;
    int streamLeft_ = 0, streamSeq_ = 0, streamRate_ = 0;
    Clock::time_point nextTick_{};
};

bool Simulator::Start()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        perror("ktsim: pseudo-terminal");
        return false;
    }
    // Writes that the line cannot take wait in Send, where a signal can end them.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slavePath_ = ptsname(master_);
    // Keep the device side open ourselves, raw and without echo until the
    // host sets the line up, so that the line never hangs up between hosts.
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (slave_ < 0 || tcgetattr(slave_, &t) != 0) {
        perror("ktsim: device side");
        return false;
    }
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);

    if (!opt_.record.empty() && !(record_ = fopen(opt_.record.c_str(), "w"))) {
        perror(opt_.record.c_str());
        return false;
    }
    if (!opt_.sent.empty() && !(sent_ = fopen(opt_.sent.c_str(), "w"))) {
        perror(opt_.sent.c_str());
        return false;
    }
    if (!opt_.link.empty()) {
        // Only a link (an earlier simulator's) is replaced, never a real port or file.
        struct stat st {};
        if (lstat(opt_.link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            fprintf(stderr, "ktsim: %s exists and is not a link; not replacing it\n", opt_.link.c_str());
            return false;
        }
        std::string temp = opt_.link + ".ktsim." + std::to_string(getpid());
        unlink(temp.c_str());
        if (symlink(slavePath_.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), opt_.link.c_str()) != 0) {
            perror(opt_.link.c_str());
            unlink(temp.c_str());
            return false;
        }
    }
    if (opt_.script == "-") {
        scriptFd_ = STDIN_FILENO;
    } else if (!opt_.script.empty()) {
        scriptFd_ = open(opt_.script.c_str(), O_RDONLY | O_CLOEXEC);
        if (scriptFd_ < 0) {
            perror(opt_.script.c_str());
            return false;
        }
    }
    printf("%s\n", slavePath_.c_str());
    fflush(stdout);
    return true;
}

void Simulator::Stop()
{
    if (!opt_.link.empty()) {
        char target[256] = {};
        if (readlink(opt_.link.c_str(), target, sizeof target - 1) > 0 && slavePath_ == target)
            unlink(opt_.link.c_str());
    }
    if (record_)
        fclose(record_);
    if (sent_)
        fclose(sent_);
}

// Waits until the time given, or until a signal asks the simulator to stop
// (then false).
bool Simulator::Pause(Clock::time_point until)
{
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return true;
        pollfd p{stopPipe[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::min<long>(left, 1000))) > 0 && (p.revents & POLLIN)) {
            quit_ = true;
            return false;
        }
    }
}

// Writes bytes as the line would carry them: at most baud/10 bytes a second.
// While nobody reads the device side the line stays full; a signal still
// ends the simulator then.
void Simulator::Send(const std::string& bytes)
{
    if (quit_ || (opt_.baud > 0 && !Pause(lineFree_)))
        return;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
        pollfd fds[2] = {{stopPipe[0], POLLIN, 0}, {master_, POLLOUT, 0}};
        if (poll(fds, 2, -1) > 0 && (fds[0].revents & POLLIN)) {
            quit_ = true;
            return;
        }
    }
    if (opt_.baud > 0)
        lineFree_ = std::max(lineFree_, Clock::now()) +
                    std::chrono::microseconds(static_cast<long>(bytes.size()) * 10'000'000L / opt_.baud);
}

// The host's bytes come at the line's rate too: the device acts on a
// command once its last byte has crossed the line, and on the commands of
// one write one after another, as a real line delivers them, whatever
// pieces the pseudo-terminal hands them over in.
void Simulator::HostBytes()
{
    char buf[512];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0)
        return;
    const Clock::time_point now = Clock::now();
    hostLineFree_ = std::max(hostLineFree_, now);
    for (ssize_t i = 0; i < n; i++) {
        if (opt_.baud > 0)
            hostLineFree_ += std::chrono::microseconds(10'000'000L / opt_.baud);
        if (buf[i] != '\r') {
            host_ += buf[i];
            continue;
        }
        hostCommands_.push_back({hostLineFree_, std::move(host_)});
        host_.clear();
    }
    HostCommandsDue(Clock::now());
}

// Answers the commands that have reached the device by now.
void Simulator::HostCommandsDue(Clock::time_point now)
{
    while (!hostCommands_.empty() && hostCommands_.front().arrives <= now && !quit_) {
        const std::string command = std::move(hostCommands_.front().command);
        hostCommands_.pop_front();
        if (record_) {
            fputs(RecordLine(Seconds(Clock::now()), command + "\r").c_str(), record_);
            fflush(record_);
        }
        HostCommand(command);
        // What a command started (a script that waited for it) runs before
        // the next command arrives.
        if (!hostCommands_.empty())
            return;
    }
}

// The answers of the chosen model. Commands it does not answer (beeps,
// rezero, mode settings) are only recorded.
void Simulator::HostCommand(const std::string& c)
{
    switch (model_.family) {
    case Family::B:
        if (c.starts_with('"')) {
            for (const std::string& line : K520Identification(right_))
                Send(line);
        } else if (c == "M") {
            open_ = true;
        } else if (c == "hv") {
            Send(FirmwareReply(model_));
        } else if (c == "@") {
            Send(PowerUpText(model_));
        }
        break;
    case Family::A:
        if (c == "hv")
            Send(FirmwareReply(model_));
        else if (c == "CB")
            open_ = true;
        else if (c == "@RESET")
            Send(PowerUpText(model_));
        break;
    case Family::Silent:
        break;
    }
}

void Simulator::ScriptBytes()
{
    char buf[4096];
    ssize_t n = read(scriptFd_, buf, sizeof buf);
    if (n <= 0) {
        if (n == 0 || errno != EINTR) {
            if (scriptFd_ != STDIN_FILENO)
                close(scriptFd_);
            scriptFd_ = -1;
            if (!scriptText_.empty())
                lines_.push_back(std::move(scriptText_));
            scriptText_.clear();
        }
        return;
    }
    scriptText_.append(buf, static_cast<size_t>(n));
    size_t end;
    while ((end = scriptText_.find('\n')) != std::string::npos) {
        lines_.push_back(scriptText_.substr(0, end));
        scriptText_.erase(0, end + 1);
    }
}

void Simulator::Buttons()
{
    Send(model_.family == Family::B ? K520ButtonPacket(pressed_, right_) : FamilyAButtonPacket(model_, pressed_));
}

void Simulator::Execute(const Command& c)
{
    switch (c.kind) {
    case Command::Motion: Send(MotionPacket(c.axes, c.period)); break;
    case Command::Press: pressed_ |= 1u << (c.button - 1); Buttons(); break;
    case Command::Release: pressed_ &= ~(1u << (c.button - 1)); Buttons(); break;
    case Command::Hand: right_ = c.right; Buttons(); break;
    case Command::PowerUp: Send(PowerUpText(model_)); break;
    case Command::Raw: Send(c.bytes); break;
    case Command::Pause: pauseUntil_ = Clock::now() + std::chrono::milliseconds(c.ms); break;
    case Command::Wave:
        waveLeft_ = std::max(1, static_cast<int>(c.seconds * c.rate));
        waveRate_ = c.rate;
        nextTick_ = Clock::now();
        break;
    case Command::Stream:
        streamLeft_ = c.count;
        streamRate_ = c.rate;
        nextTick_ = Clock::now();
        break;
    case Command::WaitInit: open_ = false; break;
    case Command::Quit: quit_ = true; break;
    }
}

// Runs script lines until one has to wait.
void Simulator::RunScript()
{
    while (open_ && !quit_ && waveLeft_ == 0 && streamLeft_ == 0 && Clock::now() >= pauseUntil_ && !lines_.empty()) {
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        lineNumber_++;
        Parsed p = ParseLine(line);
        if (!p.error.empty())
            fprintf(stderr, "ktsim: script line %d: %s\n", lineNumber_, p.error.c_str());
        else if (p.command)
            Execute(*p.command);
    }
}

// Emits the next packet of a wave or a stream when it is due.
void Simulator::Tick(Clock::time_point now)
{
    if (now < nextTick_)
        return;
    if (waveLeft_ > 0) {
        double t = static_cast<double>(waveStep_++) / waveRate_;
        std::array<int, 6> axes;
        for (int i = 0; i < 6; i++)
            axes[static_cast<size_t>(i)] = static_cast<int>(std::lround(300 * std::sin(2 * M_PI * 0.25 * t + i)));
        Send(MotionPacket(axes, std::max(1, 1000 / waveRate_)));
        waveLeft_--;
        nextTick_ += std::chrono::microseconds(1'000'000 / waveRate_);
    } else if (streamLeft_ > 0) {
        streamSeq_ = streamSeq_ % 32767 + 1;
        Send(MotionPacket({streamSeq_, 1, 1, 1, 1, 1}, streamRate_ ? std::max(1, 1000 / streamRate_) : 1));
        if (sent_)
            fprintf(sent_, "%.6f %d\n", Seconds(Clock::now()), streamSeq_);
        streamLeft_--;
        if (streamRate_)
            nextTick_ += std::chrono::microseconds(1'000'000 / streamRate_);
    }
}

int Simulator::Timeout(Clock::time_point now) const
{
    auto until = [&](Clock::time_point t) {
        return static_cast<int>(std::max<long>(0, std::chrono::ceil<std::chrono::milliseconds>(t - now).count()));
    };
    int timeout = -1;
    if (waveLeft_ > 0 || streamLeft_ > 0)
        timeout = until(nextTick_);
    else if (open_ && !lines_.empty())
        timeout = now < pauseUntil_ ? until(pauseUntil_) : 0;
    if (!hostCommands_.empty()) {
        const int command = until(hostCommands_.front().arrives);
        timeout = timeout < 0 ? command : std::min(timeout, command);
    }
    return timeout;
}

void Simulator::Run()
{
    while (!quit_) {
        HostCommandsDue(Clock::now());
        RunScript();
        Tick(Clock::now());
        if (quit_)
            break;
        pollfd fds[3] = {{stopPipe[0], POLLIN, 0}, {master_, POLLIN, 0}, {scriptFd_, POLLIN, 0}};
        int n = poll(fds, scriptFd_ >= 0 ? 3 : 2, Timeout(Clock::now()));
        if (n <= 0)
            continue;
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents & POLLIN)
            HostBytes();
        if (scriptFd_ >= 0 && (fds[2].revents & (POLLIN | POLLHUP)))
            ScriptBytes();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qrv::AnswerHelpAndVersion(argc, argv, "ktsim", UsageText(argv[0]));
    Options o = ParseOptions(argc, argv);
    if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        perror("ktsim: pipe");
        return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);

    Simulator sim(o);
    if (!sim.Start())
        return 1;
    sim.Run();
    sim.Stop();
    return 0;
}
