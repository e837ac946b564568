// The daemon as a systemd unit: its port and options are the line
// KINETROPED_ARGS="..." of its environment file, and systemctl enables,
// disables and restarts it. Other lines of the file are kept.
#include <cstdio>

#include "fileops.h"
#include "ktc_control.h"
#include "ktc_paths.h"
#include "spawn.h"
#include "sysroot.h"

namespace ktc {

namespace {

constexpr std::string_view kArgsKey = "KINETROPED_ARGS=";
constexpr std::string_view kSerialGetty = "serial-getty@";

int Systemctl(std::initializer_list<std::string> args)
{
    qrvadmin::Argv argv{qrv::SysPath(kSystemctl)};
    argv.insert(argv.end(), args);
    return qrvadmin::RunWait(argv);
}

// The arguments the environment file gives the daemon; false without them.
bool ReadArgs(std::string& args)
{
    std::string text;
    if (!qrvadmin::ReadWholeFile(qrv::SysPath(kDaemonDefaults), text))
        return false;
    bool found = false;
    for (const std::string& line : SplitTable(text)) {
        if (line.compare(0, kArgsKey.size(), kArgsKey) != 0)
            continue;
        args = line.substr(kArgsKey.size());
        if (args.size() >= 2 && args.front() == '"' && args.back() == '"')
            args = args.substr(1, args.size() - 2);
        found = true;
    }
    return found;
}

// Replaces the arguments line of the environment file (every word in it is
// plain, so double quotes keep it whole).
bool WriteArgs(const std::string& args)
{
    const std::string path = qrv::SysPath(kDaemonDefaults);
    std::string text, out;
    qrvadmin::ReadWholeFile(path, text);
    bool written = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + at, end - at);
        if (line.substr(0, kArgsKey.size()) == kArgsKey) {
            if (!written)
                out += std::string(kArgsKey) + "\"" + args + "\"\n";
            written = true;
        } else {
            out += line;
            if (out.back() != '\n')
                out += '\n';
        }
        at = end;
    }
    if (!written)
        out += std::string(kArgsKey) + "\"" + args + "\"\n";
    return qrvadmin::ReplaceFile(path, out);
}

int ServiceEnabled()
{
    return Systemctl({"is-enabled", "--quiet", std::string(kDaemonUnit)}) == 0 ? 1 : 0;
}

void Start(const std::string& args)
{
    if (!WriteArgs(args)) {
        fputs("Can't kill running daemons\n", stdout);
        return;
    }
    Systemctl({"enable", std::string(kDaemonUnit)});
    Systemctl({"restart", std::string(kDaemonUnit)});
}

void AddService(const std::string& port, const std::string& options)
{
    Start(options + "-d " + port);
}

void AddServiceFirmware(const std::string& port)
{
    Start("-soft5080 -d " + port);
}

int DisableService()
{
    int found = ServiceEnabled();
    Systemctl({"disable", "--now", std::string(kDaemonUnit)});
    return found;
}

void EnableService()
{
    Systemctl({"enable", "--now", std::string(kDaemonUnit)});
}

void RestartService()
{
    if (ServiceEnabled())
        Systemctl({"restart", std::string(kDaemonUnit)});
}

// Terminal logins on a serial port are the port's serial-getty instance.
void FreeServicePort(const std::string& port)
{
    if (port.compare(0, 5, "/dev/") != 0 || port.size() < 9)
        return;
    std::string name = port.substr(5);
    if (name.find('/') != std::string::npos)
        return;
    Systemctl({"disable", "--now", std::string(kSerialGetty) + name + ".service"});
}

bool ReadService(OptionFlags& flags, TableStatus& status)
{
    std::string args;
    status = TableStatus{};
    if (ReadArgs(args)) {
        ReadOptionFlags(args, flags);
        status.defined = true;
        status.port = PortOf(" " + args);
    }
    status.enabled = ServiceEnabled() == 1;
    return true;
}

}  // namespace

const DaemonControl kServiceControl = {
    ServiceEnabled, AddService, AddServiceFirmware, DisableService, EnableService, RestartService, FreeServicePort, ReadService,
};

}  // namespace ktc
