# SPDX-License-Identifier: MIT
"""The host's side of the system test: boots the guest with qemu, reads its
console, prints each step's result, and plays the device on the guest's
second serial port with ktsim when the guest asks.

The guest speaks in console lines that start with "QRVTEST: ":
  SEAT <uptime>             the seat's session is up and active
  STEP <name>               a step starts
  PASS <name>               it passed
  FAIL <name>: <why>        it failed
  NOTE <text>               anything worth seeing on the host
  REQ <id> <verb> [args]    the host is to do something; it answers on the
                            console's input with "QRVACK <id> ok|error <text>"
  DONE                      every step ran; the guest powers off
Verbs: "on [ktsim options]" switches the device on (a new ktsim, wired to
the port), "off" switches it off (ktsim ends, the wire is cut), "send
<line>" gives ktsim one line of its script (motion, press 1, powerup, ...),
"record" answers with the commands the device received since it was
switched on, separated by blanks (as ktsim --record writes them).
"""
import argparse
import os
import re
import select
import socket
import subprocess
import sys
import tarfile
import termios
import threading
import time
import tty

PREFIX = re.compile(r"QRVTEST: (\S+)(?: (.*))?$")


class Device:
    """ktsim on a pseudo-terminal, bridged to qemu's socket for ttyS1."""

    def __init__(self, ktsim, sock_path, workdir):
        self.ktsim = ktsim
        self.sock_path = sock_path
        self.workdir = workdir
        self.proc = None
        self.sock = None
        self.pty = None
        self.thread = None
        self.stop_r = self.stop_w = None
        self.count = 0

    def on(self, options):
        if self.proc:
            raise RuntimeError("the device is on already")
        self.count += 1
        link = os.path.join(self.workdir, "kinetrope")
        record = os.path.join(self.workdir, "ktsim-%d.rec" % self.count)
        self.proc = subprocess.Popen(
            [self.ktsim, "--link", link, "--record", record, "--script", "-"] + options,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        path = self.proc.stdout.readline().strip()
        if not path:
            raise RuntimeError("ktsim printed no device path")
        self.pty = os.open(path, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.pty, termios.TCSANOW)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(self.sock_path)
        self.stop_r, self.stop_w = os.pipe()
        self.thread = threading.Thread(target=self._bridge, daemon=True)
        self.thread.start()

    def _bridge(self):
        sock_fd = self.sock.fileno()
        ends = {sock_fd: self.pty, self.pty: sock_fd}
        while True:
            ready, _, _ = select.select([sock_fd, self.pty, self.stop_r], [], [])
            if self.stop_r in ready:
                return
            for fd in ready:
                try:
                    data = os.read(fd, 4096)
                except OSError:
                    return
                if not data:
                    return
                os.write(ends[fd], data)

    def record(self):
        """The commands the device received since it was switched on."""
        if not self.proc:
            raise RuntimeError("the device is off")
        with open(os.path.join(self.workdir, "ktsim-%d.rec" % self.count)) as f:
            return " ".join(line.split(" ", 1)[1].strip() for line in f if " " in line)

    def send(self, line):
        if not self.proc:
            raise RuntimeError("the device is off")
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def off(self):
        if not self.proc:
            return
        os.write(self.stop_w, b"x")
        self.thread.join()
        self.sock.close()
        os.close(self.pty)
        self.proc.terminate()
        self.proc.wait()
        for fd in (self.stop_r, self.stop_w):
            os.close(fd)
        self.proc = None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--ktsim", required=True)
    parser.add_argument("--accel", default="tcg")
    parser.add_argument("--timeout", type=int, default=1500)
    parser.add_argument("--boot-timeout", type=int, default=600)
    args = parser.parse_args()
    d = args.dir
    kt_sock = os.path.join(d, "ttyS1.sock")
    qemu = [
        "qemu-system-x86_64", "-machine", "q35",
        "-m", "1536", "-smp", "2", "-nodefaults", "-no-reboot",
        "-display", "none", "-vga", "std", "-nic", "none",
        "-kernel", os.path.join(d, "vmlinuz"), "-initrd", os.path.join(d, "initrd.img"),
        "-append", "root=/dev/vda rw console=ttyS0,115200 quiet loglevel=3 "
                   "systemd.show_status=false panic=-1",
        "-drive", "file=%s,format=raw,if=virtio" % os.path.join(d, "root.img"),
        "-drive", "file=%s,format=raw,if=virtio" % os.path.join(d, "outbox.img"),
        "-chardev", "stdio,id=con,signal=off", "-serial", "chardev:con",
        "-chardev", "socket,id=kt,path=%s,server=on,wait=off" % kt_sock,
        "-serial", "chardev:kt",
    ]
    # The accelerators in the order to try ("kvm:tcg": KVM, else software emulation).
    qemu[3:3] = [x for a in args.accel.split(":") for x in ("-accel", a)]
    start = time.monotonic()
    log = open(os.path.join(d, "console.log"), "w")
    vm = subprocess.Popen(qemu, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    device = Device(args.ktsim, kt_sock, d)
    results = {}
    done = False
    buf = b""
    deadline = start + args.timeout

    def answer(rid, ok, text=""):
        vm.stdin.write(("QRVACK %s %s %s\n" % (rid, "ok" if ok else "error", text)).encode())
        vm.stdin.flush()

    booted = False
    while True:
        now = time.monotonic()
        if not booted and now - start > args.boot_timeout:
            print("FAIL the guest did not come up within %d s (%s)"
                  % (args.boot_timeout, os.path.join(d, "console.log")), flush=True)
            vm.kill()
            break
        left = min(deadline, start + args.boot_timeout if not booted else deadline) - now
        if now >= deadline:
            print("FAIL the guest ran longer than %d s" % args.timeout, flush=True)
            vm.kill()
            break
        ready, _, _ = select.select([vm.stdout], [], [], max(left, 0.1))
        if not ready:
            continue
        chunk = os.read(vm.stdout.fileno(), 65536)
        if not chunk:
            break
        buf += chunk
        *lines, buf = buf.split(b"\n")
        for raw in lines:
            text = raw.decode("utf-8", "replace").rstrip("\r")
            log.write(text + "\n")
            log.flush()
            m = PREFIX.search(text)
            if not m:
                continue
            kind, rest = m.group(1), m.group(2) or ""
            booted = True
            stamp = "%6.1fs" % (time.monotonic() - start)
            if kind == "SEAT":
                print("%s seat0's session is active (guest uptime %s s)" % (stamp, rest), flush=True)
            elif kind == "STEP":
                print("%s -- %s" % (stamp, rest), flush=True)
            elif kind == "PASS":
                results[rest] = True
                print("%s PASS %s" % (stamp, rest), flush=True)
            elif kind == "FAIL":
                name = rest.split(":", 1)[0]
                results[name] = False
                print("%s FAIL %s" % (stamp, rest), flush=True)
            elif kind == "NOTE":
                print("%s    %s" % (stamp, rest), flush=True)
            elif kind == "DONE":
                done = True
            elif kind == "REQ":
                rid, _, request = rest.partition(" ")
                verb, _, what = request.partition(" ")
                try:
                    if verb == "on":
                        device.on(what.split())
                    elif verb == "off":
                        device.off()
                    elif verb == "send":
                        device.send(what)
                    elif verb == "record":
                        answer(rid, True, device.record())
                        continue
                    else:
                        raise RuntimeError("unknown request " + verb)
                    answer(rid, True)
                except (OSError, RuntimeError) as e:
                    answer(rid, False, str(e))
    vm.wait()
    device.off()
    log.close()

    guest = os.path.join(d, "guest")
    os.makedirs(guest, exist_ok=True)
    try:
        with tarfile.open(os.path.join(d, "outbox.img")) as t:
            t.extractall(guest)
    except tarfile.TarError:
        print("   the guest left no files", flush=True)

    failed = [n for n, ok in results.items() if not ok]
    if not done:
        print("FAIL the guest did not finish its steps (%s)" % os.path.join(d, "console.log"), flush=True)
        return 1
    if not results:
        print("FAIL no step ran", flush=True)
        return 1
    print("%d steps, %d passed%s" % (len(results), len(results) - len(failed),
                                     "; failed: " + " ".join(failed) if failed else ""), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
