#include "engine/core/JsonText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

// Longer library messages (a number token quotes itself whole) are cut here.
constexpr size_t kMaxMessage = 200;

// Refuses nesting beyond the limit by counting brackets outside strings: linear, no recursion, and
// done before the library builds anything. Refuses a NUL byte too, which JSON never holds raw and at
// which the library stops reading, as if the text ended there.
void CheckStructure(std::string_view text) {
    size_t depth = 0;
    size_t line = 1;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (c == '\n')
            ++line;
        if (c == '\0')
            throw InputError("not valid JSON: a NUL byte at line " + std::to_string(line));
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > InputLimits::kMaxJsonDepth)
                throw InputError("not valid JSON: nested deeper than " +
                                 std::to_string(InputLimits::kMaxJsonDepth) + " levels at line " +
                                 std::to_string(line));
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

// Follows a parse to the point where it fails and says which member that is: the library's own errors
// give a position at most, and none at all for a number beyond range.
class MemberTracker final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Where the parse failed, e.g. "stages[2].size.x"; empty for the top level.
    const std::string& FailedAt() const { return _failedAt; }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        _frames.push_back({false, {}, 0});
        return true;
    }
    bool key(string_t& name) override {
        _frames.back().key = Excerpt(name, 40);
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        _frames.push_back({true, {}, 0});
        return true;
    }
    bool end_array() override { return End(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        for (const Frame& frame : _frames) {
            // Appended piece by piece: g++ 12 warns (-Wrestrict, wrongly) about the temporaries of
            // a concatenation here in optimised builds.
            if (frame.array) {
                _failedAt += '[';
                _failedAt += std::to_string(frame.count);
                _failedAt += ']';
            } else if (!frame.key.empty() || !_failedAt.empty()) {
                if (!_failedAt.empty())
                    _failedAt += '.';
                _failedAt += frame.key;
            }
        }
        return false;
    }

private:
    struct Frame {
        bool array;
        std::string key;
        size_t count;
    };
    bool Value() {
        if (!_frames.empty())
            ++_frames.back().count;
        return true;
    }
    bool End() {
        _frames.pop_back();
        return Value();
    }

    std::vector<Frame> _frames;
    std::string _failedAt;
};

std::string ErrnoText() {
    return std::strerror(errno);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0)
            close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

}  // namespace

std::string Excerpt(std::string_view text, size_t maxLength) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (char c : text.substr(0, maxLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    if (text.size() > maxLength)
        shown += "...";
    return shown;
}

size_t InvalidUtf8At(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must fall in (RFC 3629).
        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0)
                low = 0xa0;
            else if (lead == 0xed)
                high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0)
                low = 0x90;
            else if (lead == 0xf4)
                high = 0x8f;
        } else {
            return i;
        }
        if (text.size() - i < length)
            return i;
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xbf;
            if (byte < min || byte > max)
                return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

std::string DescribeJsonError(const std::exception& error) {
    std::string message = error.what();
    // "[json.exception.parse_error.101] parse error at ...": the bracketed id says nothing to a reader.
    if (message.rfind("[json.exception.", 0) == 0) {
        if (size_t end = message.find("] "); end != std::string::npos)
            message.erase(0, end + 2);
    }
    if (message.size() > kMaxMessage)
        message = message.substr(0, kMaxMessage) + "...";
    return message;
}

template <typename Json>
Json ParseJson(std::string_view text) {
    CheckStructure(text);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Parse errors, and the out-of-range error of a number beyond a double (e.g. 1e400).
        MemberTracker tracker;
        try {
            nlohmann::json::sax_parse(text, &tracker);
        } catch (const std::exception&) {
        }
        std::string where;
        if (!tracker.FailedAt().empty())
            where = " at member '" + tracker.FailedAt() + "'";
        throw InputError("not valid JSON" + where + ": " + DescribeJsonError(error));
    }
}

template nlohmann::json ParseJson<nlohmann::json>(std::string_view text);
template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view text);

std::string ReadInputFile(const std::filesystem::path& file, uintmax_t maxBytes) {
    // Non-blocking, so that opening a pipe with no writer returns at once and can be refused.
    Descriptor fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        if (errno == EISDIR)
            throw InputError("is a directory");
        throw InputError("cannot open: " + ErrnoText());
    }
    struct stat status {};
    if (fstat(fd.Get(), &status) != 0)
        throw InputError("cannot read: " + ErrnoText());
    if (S_ISDIR(status.st_mode))
        throw InputError("is a directory");
    if (!S_ISREG(status.st_mode))
        throw InputError("is not a regular file");
    std::string tooLarge = "is larger than the limit of " + std::to_string(maxBytes) + " bytes";
    if (maxBytes % (1u << 20) == 0)
        tooLarge += " (" + std::to_string(maxBytes >> 20) + " MB)";
    if (static_cast<uintmax_t>(status.st_size) > maxBytes)
        throw InputError(tooLarge);

    // The file may grow while it is read: at most one byte past the limit is ever read.
    std::string text;
    text.resize(static_cast<size_t>(status.st_size));
    size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (text.size() > maxBytes)
                throw InputError(tooLarge);
            text.resize(std::min<uintmax_t>(maxBytes + 1, std::max<uintmax_t>(text.size() * 2, 4096)));
        }
        ssize_t n = read(fd.Get(), text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw InputError("cannot read: " + ErrnoText());
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    if (used > maxBytes)
        throw InputError(tooLarge);
    text.resize(used);
    return text;
}

}  // namespace Engine
