/*
 * Turns script text into a list of steps, or an error with its line number. ScriptReader::Feed
 * takes the text in pieces of any size, drops a byte-order mark, finds the line ends and gathers
 * one line at a time; EndLine gives each finished line to Parser, which checks its words and
 * appends a Step to the shared ParseResult. The first error stops the parsing, and steps found
 * before it stay in the result. Finish must follow the last piece: it handles a last line without
 * a line end and moves the result out, so a reader serves one script.
 */
#include "backend/headless/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include <winuser.h>

namespace platform::backend::headless {

namespace {

// What separates words; line ends never reach a line's text.
constexpr const char* kBlanks = " \t\v\f";

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// char above 0x7F may have.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A run of blanks counts as one separator, and blanks at either end give no empty word: "  key  UP
// tap " becomes key, UP, tap. A blank line gives an empty vector.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = line.find_first_not_of(kBlanks);
    while (at != std::string::npos) {
        std::size_t end = line.find_first_of(kBlanks, at);
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// A word of the line in a message.
std::string Quoted(const std::string& word) { return "'" + Excerpt(word) + "'"; }

// A whole decimal number (or 0x hex when allowHex) within [min, max].
std::optional<long> Number(const std::string& text, long min, long max, bool allowHex = false) {
    const char* first = text.data();
    const char* last = first + text.size();
    int base = 10;
    // from_chars knows no 0x prefix, so it is skipped here. A bare "0x" is left to base 10, where
    // reading stops at the x and the text is refused.
    if (allowHex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        first += 2;
        base = 16;
    }
    long value = 0;
    auto [end, ec] = std::from_chars(first, last, value, base);
    // Text left over, as in "12ms", is refused, and so is a value too large for long. from_chars
    // takes a minus sign but no plus, so -5 is read and then judged by min: good for move, too low
    // for frames.
    if (ec != std::errc() || end != last || first == last || value < min || value > max)
        return std::nullopt;
    return value;
}

// Holds only a reference to the reader's result, so EndLine can make a new one for each line. Fail
// always returns false, which lets a check record its error and leave in one statement.
struct Parser {
    ParseResult& result;

    bool Fail(int line, std::string message) {
        result.error = ScriptError{line, std::move(message)};
        return false;
    }

    bool Arguments(int line, const std::vector<std::string>& w, std::size_t count,
                   const char* usage) {
        // The step's name is w[0], hence the + 1. The match is exact, so surplus words are an
        // error too.
        if (w.size() != count + 1) return Fail(line, std::string("expected: ") + usage);
        return true;
    }

    bool ParseLine(int line, const std::string& raw) {
        // The comment goes before anything else is looked at, so a file name cannot hold a #:
        // "capture a#b.png" names the file "a". Without a #, find gives npos and substr keeps the
        // whole line.
        std::string text = raw.substr(0, raw.find('#'));
        std::vector<std::string> w = Words(text);
        if (w.empty()) return true;
        // Appended to the result only at the end, so a line that fails adds no step.
        Step step;
        step.line = line;
        const std::string& name = w[0];
        if (name == "frames" || name == "wait") {
            const char* usage = name == "frames" ? "frames N" : "wait MS";
            if (!Arguments(line, w, 1, usage)) return false;
            auto n = Number(w[1], 0, 1000000000);
            if (!n)
                return Fail(line, name + ": " + Quoted(w[1]) + " is not a count (" + usage + ")");
            step.kind = name == "frames" ? StepKind::Frames : StepKind::Wait;
            step.a = *n;
        } else if (name == "key") {
            if (!Arguments(line, w, 2, "key NAME down|up|tap")) return false;
            step.kind = StepKind::Key;
            step.vk = KeyCodeFromName(w[1]);
            if (!step.vk) return Fail(line, "key: unknown key name " + Quoted(w[1]));
            if (w[2] == "down")
                step.action = KeyAction::Down;
            else if (w[2] == "up")
                step.action = KeyAction::Up;
            else if (w[2] == "tap")
                step.action = KeyAction::Tap;
            else
                return Fail(line, "key: " + Quoted(w[2]) + " is not down, up or tap");
        } else if (name == "focus") {
            if (!Arguments(line, w, 1, "focus on|off")) return false;
            if (w[1] != "on" && w[1] != "off")
                return Fail(line, "focus: " + Quoted(w[1]) + " is not on or off");
            step.kind = StepKind::Focus;
            step.on = w[1] == "on";
        } else if (name == "resize" || name == "move") {
            bool resize = name == "resize";
            const char* usage = resize ? "resize W H" : "move X Y";
            if (!Arguments(line, w, 2, usage)) return false;
            // Positions may be negative, which puts a window past the left or top edge of the
            // screen; sizes start at 1.
            long min = resize ? 1 : -100000, max = resize ? 16384 : 100000;
            auto x = Number(w[1], min, max), y = Number(w[2], min, max);
            if (!x || !y)
                return Fail(line, name + ": " + Quoted(w[1] + " " + w[2]) + " is not " +
                                      (resize ? "a size of 1 to 16384 pixels" : "a position") +
                                      " (" + usage + ")");
            step.kind = resize ? StepKind::Resize : StepKind::Move;
            step.a = *x;
            step.b = *y;
        } else if (name == "minimize" || name == "maximize" || name == "restore" ||
                   name == "close") {
            if (!Arguments(line, w, 0, name.c_str())) return false;
            step.kind = name == "minimize"   ? StepKind::Minimize
                        : name == "maximize" ? StepKind::Maximize
                        : name == "restore"  ? StepKind::Restore
                                             : StepKind::Close;
        } else if (name == "syscommand") {
            if (!Arguments(line, w, 1, "syscommand N")) return false;
            auto n = Number(w[1], 0, 0xFFFF, true);
            if (!n)
                return Fail(line,
                            "syscommand: " + Quoted(w[1]) + " is not a command id of 0 to 0xFFFF");
            step.kind = StepKind::SysCommand;
            step.a = *n;
        } else if (name == "capture" || name == "capture-client" || name == "capture-active" ||
                   name == "capture-window") {
            // Arguments would demand an exact count, but a file name with blanks makes several
            // words, so only a minimum is checked. It also ensures that the searches below find
            // something.
            if (w.size() < 2) return Fail(line, name + ": expected: " + name + " FILE");
            // The file name is the rest of the line, so it may hold blanks within it.
            std::size_t at = text.find(name) + name.size();
            // For "capture my shot.png # x", text stops before the #, start lands on the m and end
            // on the last g, which gives "my shot.png" with its inner blank kept.
            std::size_t start = text.find_first_not_of(kBlanks, at);
            std::size_t end = text.find_last_not_of(kBlanks);
            step.kind = name == "capture"          ? StepKind::Capture
                        : name == "capture-client" ? StepKind::CaptureClient
                        : name == "capture-active" ? StepKind::CaptureActive
                                                   : StepKind::CaptureWindow;
            step.file = text.substr(start, end - start + 1);
            // The system would take the name as ending there and write another file.
            if (step.file.find('\0') != std::string::npos)
                return Fail(line, name + ": the file name '" + FileNameExcerpt(step.file) +
                                      "' holds a NUL byte");
        } else {
            return Fail(line, "unknown step " + Quoted(name));
        }
        result.steps.push_back(std::move(step));
        return true;
    }
};

}  // namespace

UINT KeyCodeFromName(const std::string& name) {
    std::string n = Upper(name);
    static const struct {
        const char* name;
        UINT vk;
    } named[] = {{"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},   {"UP", VK_UP},
                 {"DOWN", VK_DOWN},     {"PRIOR", VK_PRIOR},   {"NEXT", VK_NEXT},
                 {"ESCAPE", VK_ESCAPE}, {"RETURN", VK_RETURN}, {"SPACE", VK_SPACE}};
    for (const auto& k : named)
        if (n == k.name) return k.vk;
    // The virtual-key codes of letters and digits equal their ASCII capitals and digits: "a"
    // becomes "A", which is 0x41.
    if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9')))
        return static_cast<UINT>(n[0]);
    // Takes exactly two hex digits: "0x0D" gives 13, while "0xD" is unknown. The range leaves out
    // 0, which stands for an unknown name. A lone "5" was already taken above as the digit key,
    // not as a code.
    if (n.size() == 4 && n[0] == '0' && n[1] == 'X') {
        auto v = Number(name, 1, 0xFE, true);
        if (v) return static_cast<UINT>(*v);
    }
    return 0;
}

// Everything needed between characters lives in members, so a byte-order mark, a CRLF pair or a
// line may be split between two pieces.
bool ScriptReader::Feed(std::string_view piece) {
    static constexpr char kMark[] = "\xEF\xBB\xBF";  // UTF-8's byte-order mark
    for (char c : piece) {
        if (result_.error) return false;
        // Counts every byte over all pieces, the mark and line ends included: byte 1048576 still
        // passes and the next one fails.
        if (++bytes_ > kMaxScriptBytes) {
            Fail("the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes");
            return false;
        }
        if (atStart_) {
            // Bytes that match the mark are held back as a count only. If the text starts EF BB
            // and then k, markBytes_ is 2: those two bytes go back into line_, and k is then
            // handled below like any other character.
            if (c == kMark[markBytes_]) {
                if (++markBytes_ == 3) atStart_ = false;
                continue;
            }
            // Not a mark after all: what looked like its start is text.
            atStart_ = false;
            line_.assign(kMark, markBytes_);
        }
        const bool lfOfCrLf = c == '\n' && afterCr_;
        afterCr_ = c == '\r';
        if (lfOfCrLf) continue;
        if (c == '\r' || c == '\n') {
            EndLine();
            continue;
        }
        // Checked before the character is added, so a line of exactly 4096 bytes passes and the
        // next byte fails.
        if (line_.size() >= kMaxScriptLineBytes) {
            Fail("the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes: '" +
                 Excerpt(line_) + "'");
            return false;
        }
        line_ += c;
    }
    return !result_.error;
}

ParseResult ScriptReader::Finish() {
    // The text ended while it could still have become a mark, so the bytes held back are put into
    // the line as ordinary text; for an empty script there are none.
    if (atStart_) line_.assign("\xEF\xBB\xBF", markBytes_);
    atStart_ = false;
    markBytes_ = 0;
    // The last line needs no line end.
    if (!result_.error && !line_.empty()) EndLine();
    return std::move(result_);
}

void ScriptReader::EndLine() {
    // Counted before parsing, and for blank lines too, so that errors and steps carry 1-based line
    // numbers.
    ++lineNumber_;
    if (!result_.error) Parser{result_}.ParseLine(lineNumber_, line_);
    line_.clear();
}

void ScriptReader::Fail(std::string message) {
    result_.error = ScriptError{lineNumber_ + 1, std::move(message)};
}

ParseResult ParseScript(std::string_view text) {
    ScriptReader reader;
    // The return value can be ignored, because Finish hands out the same error.
    reader.Feed(text);
    return reader.Finish();
}

}  // namespace platform::backend::headless
