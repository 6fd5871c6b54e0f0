/*
 * Runs a child program to its end or its timeout and hands back its exit status and everything it
 * wrote. The arguments become one quoted command line, and both output streams go to temporary
 * files. Those files are read and deleted only once the child has ended and this process has
 * closed its own handles to them.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "child_process.h"

namespace {

// Quotes one argument so that the child's C runtime splits it back exactly
// (backslashes count only before a quote).
std::string quote(const std::string& arg)
{
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            backslashes++;
            continue;
        }
        if (c == '"') {
            // For one backslash before a quote this writes 1 * 2 + 1 = 3: two stand for the
            // backslash and the third escapes the quote.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

HANDLE inheritable(const char* path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, disposition,
                       FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

std::string temporaryPath()
{
    char dir[MAX_PATH];
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // With 0 as the number, the call picks an unused name and creates the file, which reserves it
    // until CREATE_ALWAYS opens it again.
    GetTempFileNameA(dir, "rts", 0, path);
    return path;
}

std::string readAndRemove(const std::string& path)
{
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        text.append(buffer, n);
    }
    CloseHandle(file);
    DeleteFileA(path.c_str());
    return text;
}

}  // namespace

ChildResult runChild(const std::string& path, const ChildOptions& options)
{
    std::string commandLine = quote(path);
    for (const std::string& a : options.args) {
        commandLine += " " + quote(a);
    }

    // The block is a run of null-terminated strings closed by one more null, as in A=1, null, B=2,
    // null, null. Entries from options.env come ahead of the inherited ones.
    std::string environment;
    for (const std::string& e : options.env) {
        environment += e + '\0';
    }
    char* inherited = GetEnvironmentStringsA();
    for (const char* e = inherited; *e != '\0'; e += std::char_traits<char>::length(e) + 1) {
        environment += std::string(e) + '\0';
    }
    FreeEnvironmentStringsA(inherited);
    environment += '\0';

    const std::string outPath = temporaryPath();
    const std::string errPath = temporaryPath();
    HANDLE in = INVALID_HANDLE_VALUE;
    if (options.in == Stdin::PipeWithData) {
        HANDLE writeEnd = nullptr;
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        CreatePipe(&in, &writeEnd, &sa, 0);
        static const char data[] = "some keys\r\nand more\r\n";
        DWORD written = 0;
        WriteFile(writeEnd, data, sizeof data - 1, &written, nullptr);
        // The write end is inheritable too. Left open, it would pass to the child, which would
        // then wait for more input after the 21 bytes instead of seeing the end.
        CloseHandle(writeEnd);
    } else {
        in = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    }
    HANDLE out = inheritable(outPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = inheritable(errPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ChildResult result;
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, environment.data(), nullptr,
                       &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, ROOTS_CHILD_TIMEOUT_SECONDS * 1000) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 255);
            // TerminateProcess only starts the termination; this wait makes the exit code final
            // before it is read.
            WaitForSingleObject(process.hProcess, INFINITE);
            result.timedOut = true;
        }
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result.exited = !result.timedOut;
        result.status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // The output handles do not share deletion, so DeleteFileA would fail while they are open.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    result.out = readAndRemove(outPath);
    result.err = readAndRemove(errPath);
    return result;
}
