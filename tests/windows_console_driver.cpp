// lexorin-lookup.exe on a Windows console against the same run with its streams in files. Each
// case runs the tool twice: once with standard output and standard error on console screen
// buffers of their own (read back cell by cell) and standard input on the console, once with all
// three in files. The console must show the expected text as UTF-16, the files must hold it as
// UTF-8 bytes, and both runs end with the expected exit code. The words, the data file's folder
// and its definitions are not ASCII.
//   windows_console_driver PATH\lexorin-lookup.exe WORK-FOLDER
// Prints one line per run; exit code 1 when any failed. Runs under wine or on Windows unchanged.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Fail(const std::wstring& what)
{
    std::fwprintf(stderr, L"windows_console_driver: FAIL: %ls\n", what.c_str());
    ++failures;
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// Shows text with every unit outside printable ASCII as \x{...}, so that a failure can be read.
std::wstring Shown(const std::wstring& text)
{
    std::wstring shown;
    for (const wchar_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            shown += unit;
        } else {
            wchar_t code[16];
            std::swprintf(code, 16, L"\\x{%X}", unsigned(unit));
            shown += code;
        }
    }
    return shown;
}

std::wstring ShownBytes(const std::string& bytes)
{
    std::wstring shown;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value < 0x7F) {
            shown += wchar_t(value);
        } else {
            wchar_t code[8];
            std::swprintf(code, 8, L"\\%02X", value);
            shown += code;
        }
    }
    return shown;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string ReadFileBytes(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(cannot read)";
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// A screen buffer of the driver's console, wide and long enough that no line wraps or scrolls.
HANDLE NewScreenBuffer()
{
    const HANDLE buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    &inherited, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer != INVALID_HANDLE_VALUE)
        SetConsoleScreenBufferSize(buffer, COORD{400, 300});
    return buffer;
}

// The buffer's text up to the cursor: its rows without the blanks that fill them, each but the
// cursor's ended by LF.
std::wstring ScreenText(HANDLE buffer)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(buffer, &info))
        return L"(cannot read the screen buffer)";
    std::wstring text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring cells(std::size_t(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(buffer, cells.data(), DWORD(cells.size()), COORD{0, row}, &read);
        cells.resize(read);
        cells.erase(cells.find_last_not_of(L' ') + 1);
        text += cells;
        if (row < info.dwCursorPosition.Y)
            text += L'\n';
    }
    return text;
}

INPUT_RECORD Key(wchar_t unit, WORD virtualKey, DWORD controls, bool down)
{
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    record.Event.KeyEvent.uChar.UnicodeChar = unit;
    record.Event.KeyEvent.dwControlKeyState = controls;
    return record;
}

// Types text into the console's input: CR is Enter, 0x1A is Ctrl+Z.
bool Type(HANDLE input, const std::wstring& text)
{
    std::vector<INPUT_RECORD> records;
    for (const wchar_t unit : text) {
        WORD virtualKey = 0;
        DWORD controls = 0;
        if (unit == L'\r') {
            virtualKey = VK_RETURN;
        } else if (unit == 0x1A) {
            virtualKey = L'Z';
            controls = LEFT_CTRL_PRESSED;
        }
        records.push_back(Key(unit, virtualKey, controls, true));
        records.push_back(Key(unit, virtualKey, controls, false));
    }
    DWORD written = 0;
    return WriteConsoleInputW(input, records.data(), DWORD(records.size()), &written) && written == records.size();
}

struct Case {
    const wchar_t* name;
    std::vector<std::wstring> arguments;
    std::wstring typed;     // into the console, with the keys as Type takes them
    std::wstring fileInput; // the same words in the file that stands for standard input
    std::wstring output;    // expected on standard output
    std::wstring error;     // expected on standard error
    DWORD exitCode;
};

std::wstring CommandLine(const std::wstring& program, const std::vector<std::wstring>& arguments)
{
    std::wstring line = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments)
        line += L" \"" + argument + L"\"";
    return line;
}

// Starts the tool on the console with the three handles; nullptr when it cannot be started.
HANDLE StartTool(const std::wstring& program, const std::vector<std::wstring>& arguments, HANDLE input, HANDLE output,
                 HANDLE error)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    std::wstring line = CommandLine(program, arguments);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Waits for the tool's end and returns its exit code, or ~0 when it did not end in time.
DWORD ExitCode(HANDLE process, DWORD milliseconds = 30000)
{
    DWORD code = ~DWORD(0);
    if (process == nullptr)
        return code;
    if (WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0)
        GetExitCodeProcess(process, &code);
    else
        TerminateProcess(process, 1);
    CloseHandle(process);
    return code;
}

DWORD RunTool(const std::wstring& program, const std::vector<std::wstring>& arguments, HANDLE input, HANDLE output,
              HANDLE error)
{
    return ExitCode(StartTool(program, arguments, input, output, error));
}

void Expect(const Case& c, const wchar_t* run, const wchar_t* stream, bool same, const std::wstring& expected,
            const std::wstring& got)
{
    if (!same)
        Fail(std::wstring(c.name) + L" (" + run + L"): " + stream + L" should be \"" + Shown(expected) + L"\", is \"" +
             got + L"\"");
}

void OnConsole(const std::wstring& program, const Case& c, HANDLE consoleInput)
{
    const int before = failures;
    const HANDLE output = NewScreenBuffer();
    const HANDLE error = NewScreenBuffer();
    if (output == INVALID_HANDLE_VALUE || error == INVALID_HANDLE_VALUE) {
        Fail(std::wstring(c.name) + L": cannot make a screen buffer");
        return;
    }
    FlushConsoleInputBuffer(consoleInput);
    if (!Type(consoleInput, c.typed))
        Fail(std::wstring(c.name) + L": cannot type into the console");
    const DWORD code = RunTool(program, c.arguments, consoleInput, output, error);
    const std::wstring shownOutput = ScreenText(output);
    const std::wstring shownError = ScreenText(error);
    Expect(c, L"console", L"standard output", shownOutput == c.output, c.output, Shown(shownOutput));
    Expect(c, L"console", L"standard error", shownError == c.error, c.error, Shown(shownError));
    if (code != c.exitCode)
        Fail(std::wstring(c.name) + L" (console): exit code " + std::to_wstring(code) + L", expected " +
             std::to_wstring(c.exitCode));
    CloseHandle(output);
    CloseHandle(error);
    std::wprintf(L"console %ls: %ls\n", c.name, failures == before ? L"ok" : L"FAILED");
}

void InFiles(const std::wstring& program, const Case& c, const std::wstring& work)
{
    const int before = failures;
    const std::wstring inputPath = work + L"\\input.txt", outputPath = work + L"\\output.txt",
                       errorPath = work + L"\\error.txt";
    WriteFileBytes(inputPath, Utf8(c.fileInput));
    const auto open = [](const std::wstring& path, bool write) {
        return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, &inherited,
                           write ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
    };
    const HANDLE input = open(inputPath, false), output = open(outputPath, true), error = open(errorPath, true);
    const DWORD code = RunTool(program, c.arguments, input, output, error);
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(error);
    const std::string outputBytes = ReadFileBytes(outputPath), errorBytes = ReadFileBytes(errorPath);
    Expect(c, L"files", L"standard output", outputBytes == Utf8(c.output), c.output, ShownBytes(outputBytes));
    Expect(c, L"files", L"standard error", errorBytes == Utf8(c.error), c.error, ShownBytes(errorBytes));
    if (code != c.exitCode)
        Fail(std::wstring(c.name) + L" (files): exit code " + std::to_wstring(code) + L", expected " +
             std::to_wstring(c.exitCode));
    std::wprintf(L"files   %ls: %ls\n", c.name, failures == before ? L"ok" : L"FAILED");
}

// Ctrl+C while the tool waits for the next typed word ends it, as it ends any command-line
// program: by the console's handler, which the tool leaves in place. The answers given before
// stay on the screen. (The exit code is the handler's: wine's differs from Windows'.)
void CtrlCEndsTheTool(const std::wstring& program, const std::wstring& data, const std::wstring& word,
                      const std::wstring& answer, HANDLE consoleInput)
{
    const int before = failures;
    const HANDLE output = NewScreenBuffer();
    FlushConsoleInputBuffer(consoleInput);
    Type(consoleInput, word + L"\r");
    const HANDLE process = StartTool(program, {L"--data", data}, consoleInput, output, output);
    bool answered = false;
    for (int i = 0; i < 200 && !answered; ++i) {
        answered = ScreenText(output) == answer;
        if (!answered)
            Sleep(50);
    }
    if (!answered)
        Fail(L"Ctrl+C: before it, the answer \"" + Shown(answer) + L"\", got \"" + Shown(ScreenText(output)) + L"\"");
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    if (ExitCode(process, 10000) == ~DWORD(0))
        Fail(L"Ctrl+C: the tool still waits for input");
    CloseHandle(output);
    std::wprintf(L"console Ctrl+C: %ls\n", failures == before ? L"ok" : L"FAILED");
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: windows_console_driver PATH\\lexorin-lookup.exe WORK-FOLDER\n");
        return 2;
    }
    const std::wstring program = argv[1], work = argv[2];

    // The dictionary in a folder whose name is not ASCII, given with --data.
    const std::wstring folder = work + L"\\w\x00F6rterbuch \x03A9\x03BC\x03AD\x03B3\x03B1";
    const std::wstring data = folder + L"\\en.dat", missing = folder + L"\\n\x00F6.dat";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring coordinate = L"co\x00F6rdinate", omega = L"\x03A9\x03BC\x03AD\x03B3\x03B1";
    const std::wstring verb = L"Verb: bring into common action; 72\x00B0 of freedom";
    const std::wstring noun = L"Noun: a number that fixes a position \x2013 na\x00EFve \x20AC";
    const std::wstring letter = L"Noun: the last letter, \x03C9; \x041F\x0440\x0438\x0432\x0435\x0442 \x263A";
    const std::wstring entries = coordinate + L"\t" + verb.substr(0, 4) + L"\t" + verb.substr(6) + L"\n" + coordinate +
                                 L"\t" + noun.substr(0, 4) + L"\t" + noun.substr(6) + L"\n" + omega + L"\tNoun\t" +
                                 letter.substr(6) + L"\ncat\tNoun\ta small feline\n";
    if (!WriteFileBytes(data, Utf8(entries))) {
        Fail(L"cannot write " + data);
        return 1;
    }

    const std::wstring answer = verb + L"\n" + noun + L"\n\n";
    const std::vector<Case> cases = {
        {L"a word and a folder that are not ASCII", {L"--data", data, coordinate}, L"", L"", answer, L"", 0},
        {L"two words, one of them not found", {L"--data", data, omega, L"Omega"}, L"", L"", letter + L"\n\n\n", L"", 0},
        {L"no word found", {L"--data", data, L"CO\x00D6RDINATE"}, L"", L"", L"\n", L"", 1},
        {L"the file's name in the message", {L"--data", missing, L"cat"}, L"", L"", L"",
         L"lexorin-lookup: " + missing + L": File not found.\n", 2},
        {L"an unknown class in the message", {L"--data", data, L"--class", L"N\x00F6un", L"cat"}, L"", L"", L"",
         L"lexorin-lookup: unknown class \"N\x00F6un\"; the classes are Abbreviation, Adjective, Adverb, "
         L"Conjunction, Initialism, Interjection, Noun, Numeral, Preposition, Pronoun, Verb\n",
         2},
        // Typed words end at Enter; a line with Ctrl+Z ends the input, and what follows is not read.
        {L"words typed, then Ctrl+Z", {L"--data", data},
         coordinate + L"\r" + omega + L"\r\x1A\rcat\r", coordinate + L"\r\n" + omega + L"\r\n",
         answer + letter + L"\n\n", L"", 0},
        {L"text before Ctrl+Z is the last word", {L"--data", data}, omega + L"\x1A\rcat\r", omega,
         letter + L"\n\n", L"", 0},
    };
    // A console of its own, whatever the driver was started from.
    FreeConsole();
    if (!AllocConsole())
        Fail(L"AllocConsole: error " + std::to_wstring(GetLastError()));
    // Ctrl+C sent to the tool reaches every process on the console: this one goes on.
    SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
    const HANDLE consoleInput = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           &inherited, OPEN_EXISTING, 0, nullptr);
    if (consoleInput == INVALID_HANDLE_VALUE) {
        Fail(L"no console");
        return 1;
    }
    for (const Case& c : cases) {
        OnConsole(program, c, consoleInput);
        InFiles(program, c, work);
    }
    CtrlCEndsTheTool(program, data, coordinate, answer, consoleInput);
    std::wprintf(L"windows_console_driver: %ls\n", failures == 0 ? L"all runs ok" : L"FAILED");
    return failures == 0 ? 0 : 1;
}
