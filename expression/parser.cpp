/*
 * Turns the text of an expression into a postfix program in two passes: the text is decoded and
 * cut into tokens, then a recursive descent over those tokens emits instructions, operands before
 * their operator. The grammar methods share one position, one nesting count and one growing code
 * list, and a step may take back instructions just emitted when a shorter form fits. A failing
 * step fills in the error and returns false, which its callers pass straight up, so the first
 * error found is the one reported. A separate function draws that error as the text with carets
 * below it.
 */
#include "parser.h"

#include <cmath>
#include <string>
#include <vector>

#include "decimal_literal.h"

namespace expression {

namespace {

// Only the unknown-name message reads this list. The lookup uses the table in primary(), so a
// function added to one has to be added to the other.
const char* const kFunctionList =
    "sqrt cbrt abs exp exp2 log ln log2 log10 sin cos tan asin acos atan sinh cosh tanh";

// ---- characters and tokens ----

enum class Kind { Number, Name, Operator, Superscript, End };

// Positions and widths count characters, not bytes, so that carets line up however many bytes a
// character takes.
struct Token {
    Kind kind;
    std::size_t column;  // 1-based, in characters
    std::size_t width;
    // Blanks yield no token and survive only in this flag. product() needs it to tell 2x, a
    // product, from 2 x, which it refuses.
    bool spaceBefore;
    char op;  // Operator: + - * / ^ ( ) as ASCII; Superscript: '2' or '3'
    double value;
    std::string text;  // as typed
};

// UTF-8 to code points; false at the first invalid sequence, whose index
// (in characters) is then in `bad`.
bool decode(std::string_view text, std::u32string& out, std::vector<std::size_t>& starts, std::size_t& bad)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            code = c;
        } else if (c >= 0xc2 && c < 0xe0) {
            extra = 1;
            code = c & 0x1f;
        } else if (c >= 0xe0 && c < 0xf0) {
            extra = 2;
            code = c & 0x0f;
        } else if (c >= 0xf0 && c < 0xf5) {
            extra = 3;
            code = c & 0x07;
        } else {
            // A byte from 0x80 to 0xbf only continues a character, 0xc0 and 0xc1 could only begin
            // overlong forms, and from 0xf5 up the code point would lie past 0x10ffff.
            bad = out.size();
            return false;
        }
        for (int k = 1; k <= extra; k++) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
                bad = out.size();
                return false;
            }
            // Each continuation byte adds six bits. For the bytes cf 80 the lead leaves 0x0f, the
            // shift makes it 0x3c0 and the second byte adds 0, which gives the code point 0x3c0.
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        // The smallest code point that needs 0, 1, 2 or 3 extra bytes. A smaller one is an
        // overlong form: e0 80 80 would give 0, below 0x800. Surrogates are refused too.
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000)) {
            bad = out.size();
            return false;
        }
        starts.push_back(i);
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    // One entry past the last character, so that slice() can end at the end of the text. It is
    // there only after a successful decode.
    starts.push_back(text.size());
    return true;
}

// ASCII digits only; number() relies on this when it narrows a digit to char and subtracts '0'.
bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Shown in a message: a name or number cut to 40 characters.
std::string quoted(const std::string& text)
{
    std::string shown = text;
    if (shown.size() > 40) {
        shown = shown.substr(0, 40) + "...";
    }
    return "'" + shown + "'";
}

class Parser {
public:
    Parser(std::string_view text, ParseError& error) : text_(text), error_(error) {}

    const std::vector<std::string>& notes() const { return notes_; }

    bool run(Program& out)
    {
        if (!tokenize()) {
            return false;
        }
        // The token list is never empty, as tokenize() ends it with End. End in front means that
        // the text held nothing but blanks.
        if (tokens_.front().kind == Kind::End) {
            return fail(1, 1, "the expression is empty; type one such as x^3 + x^2 - 2x - 2");
        }
        if (!sum()) {
            return false;
        }
        // Both sides stay on the stack and one subtraction joins them: x = 2 becomes X, 2,
        // Subtract.
        if (isOp('=')) {
            // An equation L = R: its roots are those of L - R.
            pos_++;
            // When another '=' follows at once, no right side is parsed, so that the message below
            // is given and not one about a missing value.
            if (!isOp('=') && !sum()) {
                return false;
            }
            if (isOp('=')) {
                return fail(peek(), "a second '=' at column " + std::to_string(peek().column) +
                                        ": an equation has one, as in cos(x) = x");
            }
            emit(Op::Subtract);
        }
        // sum() stops without an error at the first token it cannot use, so anything but End here
        // is left over and has to be refused.
        const Token& t = peek();
        if (t.kind != Kind::End) {
            if (t.kind == Kind::Operator && t.op == ')') {
                return fail(
                    t, "unexpected ')' at column " + std::to_string(t.column) + ": no '(' before it is open");
            }
            return fail(t, "unexpected " + quoted(t.text) + " at column " + std::to_string(t.column));
        }
        // The last refusal is behind, so `out` is written only for a text that parsed. The walk
        // below then replays the code to find its greatest stack depth: x + 2x is X, 2, X,
        // Multiply, Add, with depths 1, 2, 3, 2, 1, so 3. Operations not named in the loop replace
        // the top value and leave the depth alone.
        out.code = code_;
        std::size_t depth = 0;
        std::size_t most = 0;
        for (const Instruction& i : code_) {
            if (i.op == Op::Number || i.op == Op::X) {
                depth++;
            } else if (i.op == Op::Add || i.op == Op::Subtract || i.op == Op::Multiply ||
                       i.op == Op::Divide || i.op == Op::Pow) {
                depth--;
            }
            most = depth > most ? depth : most;
        }
        out.stackSize = most;
        return true;
    }

private:
    bool fail(std::size_t column, std::size_t width, const std::string& message)
    {
        error_.column = column;
        error_.width = width;
        error_.message = message;
        return false;
    }

    bool fail(const Token& t, const std::string& message) { return fail(t.column, t.width, message); }

    std::string slice(std::size_t from, std::size_t to) const
    {
        return std::string(text_.substr(starts_[from], starts_[to] - starts_[from]));
    }

    bool tokenize()
    {
        std::size_t bad = 0;
        // A character takes at most four bytes, so a text of more than four times the limit in
        // bytes is refused before any decoding, which bounds the work. An invalid byte that comes
        // after a full limit of valid characters is also reported as excess length.
        if (text_.size() > 4 * kMaxCharacters || !decode(text_, chars_, starts_, bad)) {
            // Too long before it is anything else.
            if (text_.size() > 4 * kMaxCharacters || bad >= kMaxCharacters) {
                return fail(kMaxCharacters + 1, 1,
                            "the expression has more than " + std::to_string(kMaxCharacters) + " characters");
            }
            return fail(bad + 1, 1, "the text is not UTF-8 at column " + std::to_string(bad + 1));
        }
        // Still needed after the byte check: an ASCII text can have up to four times the allowed
        // characters and pass it.
        if (chars_.size() > kMaxCharacters) {
            return fail(kMaxCharacters + 1, 1,
                        "the expression has more than " + std::to_string(kMaxCharacters) + " characters");
        }
        std::size_t i = 0;
        bool space = false;
        while (i < chars_.size()) {
            const char32_t c = chars_[i];
            Token t{Kind::Operator, i + 1, 1, space, 0, 0, {}};
            // The token above has taken the flag, so it is cleared for the next one; a blank sets
            // it again just below.
            space = false;
            if (c == ' ' || c == '\t') {
                space = true;
                i++;
                continue;
            }
            // A point begins a number only when a digit follows, as in .5. A point on its own
            // falls through to the symbols and is refused as an unexpected character.
            if (isDigit(c) || (c == '.' && i + 1 < chars_.size() && isDigit(chars_[i + 1]))) {
                if (!number(i, t)) {
                    return false;
                }
            } else if (isLetter(c)) {
                std::size_t end = i;
                // Digits belong to a name once it has begun (log10), so that
                // an unknown one is named whole.
                while (end < chars_.size() && (isLetter(chars_[end]) || isDigit(chars_[end]))) {
                    end++;
                }
                t.kind = Kind::Name;
                t.text = slice(i, end);
                t.width = end - i;
                i = end;
            } else {
                // Several code points share one ASCII `op`, so the grammar has a single minus,
                // times and divide to test for. A symbol added here also needs a rule in the
                // grammar, or it ends up as an unexpected token.
                static const struct {
                    char32_t code;
                    Kind kind;
                    char op;
                } symbols[] = {
                    {'+', Kind::Operator, '+'},     {'-', Kind::Operator, '-'},
                    {0x2212, Kind::Operator, '-'},  {'*', Kind::Operator, '*'},
                    {0xd7, Kind::Operator, '*'},    {0xb7, Kind::Operator, '*'},
                    {0x22c5, Kind::Operator, '*'},  {'/', Kind::Operator, '/'},
                    {0xf7, Kind::Operator, '/'},    {'^', Kind::Operator, '^'},
                    {'(', Kind::Operator, '('},     {')', Kind::Operator, ')'},
                    {'=', Kind::Operator, '='},     {0xb2, Kind::Superscript, '2'},
                    {0xb3, Kind::Superscript, '3'}, {0x3c0, Kind::Name, 0},
                };
                bool known = false;
                for (const auto& s : symbols) {
                    if (s.code == c) {
                        known = true;
                        t.kind = s.kind;
                        t.op = s.op;
                    }
                }
                t.text = slice(i, i + 1);
                if (!known) {
                    if (c < 0x20 || c == 0x7f) {
                        return fail(t, "unexpected control character at column " + std::to_string(t.column));
                    }
                    return fail(t, "unexpected character " + quoted(t.text) + " at column " +
                                       std::to_string(t.column) + characterHint(i));
                }
                // From here on the letter and the typed name are the same to primary(). The width
                // stays 1, as the text holds one character.
                if (t.kind == Kind::Name) {
                    t.text = "pi";  // the letter pi
                }
                i++;
            }
            tokens_.push_back(t);
        }
        // End sits one column past the text, where the carets of an unfinished expression go. It
        // also stops the parser: no grammar method steps over it.
        tokens_.push_back({Kind::End, chars_.size() + 1, 1, space, 0, 0, {}});
        return true;
    }

    // What to write instead of a character that other notations use.
    std::string characterHint(std::size_t i) const
    {
        if (chars_[i] == '|') {
            return "; write abs(x) for the absolute value of x";
        }
        // Only a comma between two digits is taken for a decimal comma. In 12,5 the scans below
        // reach out to 12 and 5, and the hint says 12.5.
        if (chars_[i] == ',' && i > 0 && isDigit(chars_[i - 1]) && i + 1 < chars_.size() &&
            isDigit(chars_[i + 1])) {
            std::size_t from = i;
            while (from > 0 && isDigit(chars_[from - 1])) {
                from--;
            }
            std::size_t to = i + 1;
            while (to < chars_.size() && isDigit(chars_[to])) {
                to++;
            }
            return "; write " + slice(from, i) + "." + slice(i + 1, to) + " for a decimal point";
        }
        return "";
    }

    // A number as the page's fields take it: digits, an optional point and
    // digits (at least one digit in all), then optionally e or E, a sign and
    // digits. An e not followed by digits is the constant e: 2e is 2*e.
    bool number(std::size_t& i, Token& t)
    {
        // The point is dropped from `digits` and counted in `exponent` instead: 12.50e-3 gives the
        // digits 1250 and the exponent -2 - 3 = -5.
        const std::size_t from = i;
        std::string digits;
        long exponent = 0;
        while (i < chars_.size() && isDigit(chars_[i])) {
            digits += static_cast<char>(chars_[i++]);
        }
        if (i < chars_.size() && chars_[i] == '.') {
            i++;
            while (i < chars_.size() && isDigit(chars_[i])) {
                digits += static_cast<char>(chars_[i++]);
                exponent--;
            }
            if (i < chars_.size() && chars_[i] == '.') {
                t.text = slice(from, i);
                t.width = i - from;
                return fail(i + 1, 1,
                            "a second point at column " + std::to_string(i + 1) + " in the number " +
                                quoted(t.text) + ": a number has at most one decimal point");
            }
        }
        if (i < chars_.size() && (chars_[i] == 'e' || chars_[i] == 'E')) {
            // `j` looks ahead while `i` stays on the e, and `i` moves only once a digit is found.
            // So 2e+1 is one number, while 2e+x leaves e to be read as a name.
            std::size_t j = i + 1;
            bool minus = false;
            if (j < chars_.size() && (chars_[j] == '+' || chars_[j] == '-')) {
                minus = chars_[j] == '-';
                j++;
            }
            if (j < chars_.size() && isDigit(chars_[j])) {
                // The cap lets in at most one more digit after 1000000, so `e` never exceeds
                // 10000009 and cannot overflow a long, however many digits are typed.
                long e = 0;
                while (j < chars_.size() && isDigit(chars_[j])) {
                    // Beyond a million the value is 0 or infinite whatever the digits.
                    e = e > 1000000 ? e : e * 10 + static_cast<long>(chars_[j] - '0');
                    j++;
                }
                exponent += minus ? -e : e;
                i = j;
            }
        }
        t.kind = Kind::Number;
        t.text = slice(from, i);
        t.width = i - from;
        if (!decimalToDouble(digits, exponent, t.value)) {
            return fail(t, "the number " + quoted(t.text) + " at column " + std::to_string(t.column) +
                               " overflows to infinity (the largest double is about 1.7976931348623157e308)");
        }
        return true;
    }

    // The reference outlives a move of `pos_`, because the token list no longer changes once the
    // grammar runs.
    const Token& peek() const { return tokens_[pos_]; }

    bool isOp(char op) const { return peek().kind == Kind::Operator && peek().op == op; }

    void emit(Op op, int exponent = 0, double value = 0) { code_.push_back({op, exponent, value}); }

    // Signs, exponents and parentheses all pass through here before they recurse, which bounds the
    // call stack: ---x takes three levels. The caller lowers `depth_` again on success; after a
    // failure the parse ends, so the count no longer matters.
    bool deeper(const Token& t)
    {
        if (++depth_ > kMaxDepth) {
            return fail(t, "more than " + std::to_string(kMaxDepth) + " levels of nesting at column " +
                               std::to_string(t.column));
        }
        return true;
    }

    // sum := product (('+' | '-') product)*
    bool sum()
    {
        if (!product()) {
            return false;
        }
        // Emitting right after each operand groups to the left: 1 - 2 - 3 becomes 1, 2, Subtract,
        // 3, Subtract.
        while (isOp('+') || isOp('-')) {
            const bool plus = peek().op == '+';
            pos_++;
            if (!product()) {
                return false;
            }
            emit(plus ? Op::Add : Op::Subtract);
        }
        return true;
    }

    // product := signed (('*' | '/') signed | signed after a number, unspaced)*
    bool product()
    {
        // The first token of the latest factor, signs included. It lets the loop check that the
        // factor was a bare number before it accepts a product without a sign.
        std::size_t start = pos_;
        bool afterDivide = false;
        if (!signedFactor()) {
            return false;
        }
        for (;;) {
            // The previous token being a number is not enough: in x^2(x+1) it is the 2 of an
            // exponent. onlySignsBefore() finds x and ^ ahead of it, so that text is refused,
            // while -2x passes.
            const Token& t = peek();
            const bool afterNumber =
                tokens_[pos_ - 1].kind == Kind::Number && onlySignsBefore(start, pos_ - 1);
            const bool startsFactor =
                t.kind == Kind::Number || t.kind == Kind::Name || (t.kind == Kind::Operator && t.op == '(');
            Op op = Op::Multiply;
            if (isOp('*') || isOp('/')) {
                op = t.op == '*' ? Op::Multiply : Op::Divide;
                pos_++;
                // `t` still refers to the first star, so the column is its own and the width of 2
                // covers both.
                if (op == Op::Multiply && isOp('*') && !peek().spaceBefore) {
                    return fail(
                        t.column, 2,
                        "'**' at column " + std::to_string(t.column) + ": write ^ for a power, as in x^2");
                }
            } else if (startsFactor && afterNumber && !t.spaceBefore && t.kind != Kind::Number) {
                // 2x, 3(x+1), 2sin(x): the product as if * were written.
                if (afterDivide) {
                    // After a division `start` is the token behind the slash, so start - 1 is the
                    // slash itself.
                    note(tokens_[start - 1].column, tokens_[pos_ - 1].text);
                }
            } else if (startsFactor) {
                return fail(t, "missing an operator before " + quoted(t.text) + " at column " +
                                   std::to_string(t.column) + "; write * for a product");
            } else {
                return true;
            }
            afterDivide = op == Op::Divide;
            start = pos_;
            if (!signedFactor()) {
                return false;
            }
            emit(op);
        }
    }

    // 1/2x: the number divides and then x multiplies, as written, which a
    // reader of 1/2x may not expect.
    void note(std::size_t slashColumn, const std::string& number)
    {
        notes_.push_back("the '/' at column " + std::to_string(slashColumn) + " divides by " + number +
                         " alone and what follows it multiplies, as 1/2x is (1/2)*x; to divide by the "
                         "product, put it in parentheses, as in 1/(2x)");
    }

    bool onlySignsBefore(std::size_t from, std::size_t to) const
    {
        for (std::size_t k = from; k < to; k++) {
            if (!(tokens_[k].kind == Kind::Operator && (tokens_[k].op == '-' || tokens_[k].op == '+'))) {
                return false;
            }
        }
        return true;
    }

    // signed := ('-' | '+') signed | power
    bool signedFactor()
    {
        // The sign applies to the whole power after it, so -x^2 is X, Power 2, Negate. A plus
        // emits nothing but still counts as a level.
        if (isOp('-') || isOp('+')) {
            const Token& t = peek();
            const bool minus = t.op == '-';
            if (!deeper(t)) {
                return false;
            }
            pos_++;
            if (!signedFactor()) {
                return false;
            }
            depth_--;
            if (minus) {
                emit(Op::Negate);
            }
            return true;
        }
        return power();
    }

    // power := primary ('^' signed | '²' | '³')?: a whole-number literal
    // exponent is repeated multiplication, e^y is exp(y), any other a^b is
    // the correctly rounded power.
    bool power()
    {
        const std::size_t baseToken = pos_;
        if (!primary()) {
            return false;
        }
        if (peek().kind == Kind::Superscript) {
            emit(Op::Power, peek().op - '0');
            pos_++;
            return true;
        }
        if (!isOp('^')) {
            return true;
        }
        const Token& caret = peek();
        // The exponent is read by signedFactor(), which comes back here for a further '^', so
        // powers group to the right: 2^3^x is 2^(3^x).
        pos_++;
        const Token& first = peek();
        const bool baseE = tokens_[baseToken].kind == Kind::Name && tokens_[baseToken].text == "e" &&
                           pos_ - 1 == baseToken + 1;
        if (!deeper(caret)) {
            return false;
        }
        const std::size_t codeStart = code_.size();
        const std::size_t exponentToken = pos_;
        if (!signedFactor()) {
            return false;
        }
        depth_--;
        // The base e is a single instruction just before the exponent's code. Removing it turns
        // 2.718281828459045, X into X, Exp. A base written (e) does not count, as its first token
        // is a parenthesis.
        if (baseE) {
            code_.erase(code_.begin() + static_cast<std::ptrdiff_t>(codeStart - 1));  // the base
            emit(Op::Exp);
            return true;
        }
        // A literal: a number, signed, in parentheses or not.
        const std::size_t length = code_.size() - codeStart;
        // The exponent is judged by the code it left: one Number, or a Number and a Negate. So
        // x^(-2) has a literal exponent, while x^2^3 leaves 2 and Power 3 and becomes a Pow.
        const Instruction& value = code_[codeStart];
        const bool literal = (length == 1 || (length == 2 && code_[codeStart + 1].op == Op::Negate)) &&
                             value.op == Op::Number && tokens_[exponentToken].kind != Kind::Name;
        const double n = literal ? (length == 2 ? -value.value : value.value) : 0.5;
        if (!literal || n != std::floor(n)) {
            emit(Op::Pow);  // any other exponent: the correctly rounded power
            return true;
        }
        // Compared as doubles before the cast below, since converting an out-of-range double such
        // as 1e300 to int is undefined.
        if (n > kMaxExponent || n < -kMaxExponent) {
            return fail(first, "the exponent at column " + std::to_string(first.column) + " is larger than " +
                                   std::to_string(kMaxExponent) + " in size");
        }
        // The exponent moves into the instruction, so its own code is dropped: X, 2, Negate
        // becomes X, Power -2.
        code_.resize(codeStart);
        emit(Op::Power, static_cast<int>(n));
        return true;
    }

    bool primary()
    {
        const Token t = peek();
        if (t.kind == Kind::Number) {
            pos_++;
            emit(Op::Number, 0, t.value);
            return true;
        }
        if (t.kind == Kind::Name) {
            pos_++;
            if (t.text == "x") {
                emit(Op::X);
                return true;
            }
            if (t.text == "pi") {
                emit(Op::Number, 0, 3.141592653589793);
                return true;
            }
            if (t.text == "e") {
                emit(Op::Number, 0, 2.718281828459045);
                return true;
            }
            // Names match whole and in lower case, so sinx is unknown and not sin of x. Both log
            // and ln give the natural logarithm.
            static const struct {
                const char* name;
                Op op;
            } functions[] = {
                {"sqrt", Op::Sqrt}, {"cbrt", Op::Cbrt},   {"abs", Op::Abs},   {"exp", Op::Exp},
                {"log", Op::Log},   {"ln", Op::Log},      {"sin", Op::Sin},   {"cos", Op::Cos},
                {"tan", Op::Tan},   {"asin", Op::Asin},   {"acos", Op::Acos}, {"atan", Op::Atan},
                {"sinh", Op::Sinh}, {"cosh", Op::Cosh},   {"tanh", Op::Tanh}, {"exp2", Op::Exp2},
                {"log2", Op::Log2}, {"log10", Op::Log10},
            };
            for (const auto& f : functions) {
                if (t.text == f.name) {
                    if (!isOp('(')) {
                        std::string hint = "as in " + t.text + "(x)";
                        // For sin^2(x) the token after the caret is 2, and the hint suggests
                        // sin(x)^2.
                        if (isOp('^') && pos_ + 1 < tokens_.size()) {
                            hint += "; for a power of it write " + t.text + "(x)^" + tokens_[pos_ + 1].text;
                        }
                        return fail(t, quoted(t.text) + " at column " + std::to_string(t.column) +
                                           " needs its argument in parentheses, " + hint);
                    }
                    if (!parenthesized()) {
                        return false;
                    }
                    emit(f.op);
                    return true;
                }
            }
            return fail(t, "unknown name " + quoted(t.text) + " at column " + std::to_string(t.column) +
                               "; the functions are " + kFunctionList +
                               ", the constants pi and e, the variable x");
        }
        if (t.kind == Kind::Operator && t.op == '(') {
            return parenthesized();
        }
        if (t.kind == Kind::End) {
            return fail(
                t, "the expression ends at column " + std::to_string(t.column) + " where a value is missing");
        }
        return fail(t, "missing a value before " + quoted(t.text) + " at column " + std::to_string(t.column));
    }

    // Expects the current token to be '('. It emits nothing of its own, as the postfix order
    // already holds the grouping.
    bool parenthesized()
    {
        const Token open = peek();
        if (!deeper(open)) {
            return false;
        }
        pos_++;
        if (!sum()) {
            return false;
        }
        if (!isOp(')')) {
            const Token& t = peek();
            return fail(t, "missing ')' at column " + std::to_string(t.column) +
                               " to close the '(' at column " + std::to_string(open.column));
        }
        pos_++;
        depth_--;
        return true;
    }

    // A view and a reference: the text and the error must outlive the parser.
    std::string_view text_;
    ParseError& error_;
    std::u32string chars_;
    std::vector<std::size_t> starts_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<Instruction> code_;
    std::vector<std::string> notes_;
};

}  // namespace

bool parseProgram(std::string_view text, Program& out, ParseError& error, std::vector<std::string>* notes)
{
    Parser parser(text, error);
    if (!parser.run(out)) {
        return false;
    }
    // Notes are handed over only for a text that parsed; after a refusal the caller's list is
    // untouched.
    if (notes != nullptr) {
        *notes = parser.notes();
    }
    return true;
}

std::string formatError(std::string_view text, const ParseError& error)
{
    std::string caret;
    std::size_t column = 1;
    // Columns advance on bytes that begin a character. A tab is copied as a tab, so that the caret
    // line is indented just as the text above it.
    for (std::size_t i = 0; i < text.size() && column < error.column; i++) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xc0) == 0x80) {
            continue;  // inside a character
        }
        caret += c == '\t' ? '\t' : ' ';
        column++;
    }
    // Blanks make up the rest when the column lies further out than the text's characters reach.
    for (; column < error.column; column++) {
        caret += ' ';
    }
    caret += std::string(error.width, '^');
    std::string shown(text);
    // A line break in the text would part it from its carets; one byte replaces one byte, so the
    // columns hold.
    for (char& c : shown) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return shown + "\n" + caret + "\n" + error.message + "\n";
}

}  // namespace expression
