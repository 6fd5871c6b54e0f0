#include "expression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "crmath.h"
#include "nearest_double.h"

namespace expression {

namespace {

const char* const kFunctionList = "sqrt cbrt abs exp log ln sin cos tan asin acos atan sinh cosh tanh";

// ---- reading a decimal number ----

// digits * 10^exponent as the nearest double (nearest_double.h); false
// where it overflows to infinity.
bool decimalToDouble(std::string_view digits, long exponent, double& out)
{
    out = roots_big::nearestDouble(digits, exponent, false);
    return !std::isinf(out);
}

// ---- characters and tokens ----

enum class Kind { Number, Name, Operator, Superscript, End };

struct Token {
    Kind kind;
    std::size_t column;  // 1-based, in characters
    std::size_t width;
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
            bad = out.size();
            return false;
        }
        for (int k = 1; k <= extra; k++) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
                bad = out.size();
                return false;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000)) {
            bad = out.size();
            return false;
        }
        starts.push_back(i);
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    starts.push_back(text.size());
    return true;
}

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

}  // namespace

class Parser {
public:
    Parser(std::string_view text, ParseError& error) : text_(text), error_(error) {}

    bool run(Expression& out)
    {
        if (!tokenize()) {
            return false;
        }
        if (tokens_.front().kind == Kind::End) {
            return fail(1, 1, "the expression is empty; type one such as x^3 + x^2 - 2x - 2");
        }
        if (!sum()) {
            return false;
        }
        const Token& t = peek();
        if (t.kind != Kind::End) {
            if (t.kind == Kind::Operator && t.op == ')') {
                return fail(
                    t, "unexpected ')' at column " + std::to_string(t.column) + ": no '(' before it is open");
            }
            return fail(t, "unexpected " + quoted(t.text) + " at column " + std::to_string(t.column));
        }
        out.code_ = code_;
        std::size_t depth = 0;
        std::size_t most = 0;
        for (const Expression::Instruction& i : code_) {
            if (i.op == Expression::Op::Number || i.op == Expression::Op::X) {
                depth++;
            } else if (i.op == Expression::Op::Add || i.op == Expression::Op::Subtract ||
                       i.op == Expression::Op::Multiply || i.op == Expression::Op::Divide) {
                depth--;
            }
            most = depth > most ? depth : most;
        }
        out.stackSize_ = most;
        return true;
    }

private:
    using Op = Expression::Op;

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
        if (text_.size() > 4 * kMaxCharacters || !decode(text_, chars_, starts_, bad)) {
            // Too long before it is anything else.
            if (text_.size() > 4 * kMaxCharacters || bad >= kMaxCharacters) {
                return fail(kMaxCharacters + 1, 1,
                            "the expression has more than " + std::to_string(kMaxCharacters) + " characters");
            }
            return fail(bad + 1, 1, "the text is not UTF-8 at column " + std::to_string(bad + 1));
        }
        if (chars_.size() > kMaxCharacters) {
            return fail(kMaxCharacters + 1, 1,
                        "the expression has more than " + std::to_string(kMaxCharacters) + " characters");
        }
        std::size_t i = 0;
        bool space = false;
        while (i < chars_.size()) {
            const char32_t c = chars_[i];
            Token t{Kind::Operator, i + 1, 1, space, 0, 0, {}};
            space = false;
            if (c == ' ' || c == '\t') {
                space = true;
                i++;
                continue;
            }
            if (isDigit(c) || (c == '.' && i + 1 < chars_.size() && isDigit(chars_[i + 1]))) {
                if (!number(i, t)) {
                    return false;
                }
            } else if (isLetter(c)) {
                std::size_t end = i;
                while (end < chars_.size() && isLetter(chars_[end])) {
                    end++;
                }
                t.kind = Kind::Name;
                t.text = slice(i, end);
                t.width = end - i;
                i = end;
            } else {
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
                    {0xb2, Kind::Superscript, '2'}, {0xb3, Kind::Superscript, '3'},
                    {0x3c0, Kind::Name, 0},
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
                                       std::to_string(t.column));
                }
                if (t.kind == Kind::Name) {
                    t.text = "pi";  // the letter pi
                }
                i++;
            }
            tokens_.push_back(t);
        }
        tokens_.push_back({Kind::End, chars_.size() + 1, 1, space, 0, 0, {}});
        return true;
    }

    // A number as the page's fields take it: digits, an optional point and
    // digits (at least one digit in all), then optionally e or E, a sign and
    // digits. An e not followed by digits is the constant e: 2e is 2*e.
    bool number(std::size_t& i, Token& t)
    {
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
        }
        if (i < chars_.size() && (chars_[i] == 'e' || chars_[i] == 'E')) {
            std::size_t j = i + 1;
            bool minus = false;
            if (j < chars_.size() && (chars_[j] == '+' || chars_[j] == '-')) {
                minus = chars_[j] == '-';
                j++;
            }
            if (j < chars_.size() && isDigit(chars_[j])) {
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

    const Token& peek() const { return tokens_[pos_]; }

    bool isOp(char op) const { return peek().kind == Kind::Operator && peek().op == op; }

    void emit(Op op, int exponent = 0, double value = 0) { code_.push_back({op, exponent, value}); }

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
        std::size_t start = pos_;
        if (!signedFactor()) {
            return false;
        }
        for (;;) {
            const Token& t = peek();
            const bool afterNumber =
                tokens_[pos_ - 1].kind == Kind::Number && onlySignsBefore(start, pos_ - 1);
            const bool startsFactor =
                t.kind == Kind::Number || t.kind == Kind::Name || (t.kind == Kind::Operator && t.op == '(');
            Op op = Op::Multiply;
            if (isOp('*') || isOp('/')) {
                op = t.op == '*' ? Op::Multiply : Op::Divide;
                pos_++;
            } else if (startsFactor && afterNumber && !t.spaceBefore && t.kind != Kind::Number) {
                // 2x, 3(x+1), 2sin(x): the product as if * were written.
            } else if (startsFactor) {
                return fail(t, "missing an operator before " + quoted(t.text) + " at column " +
                                   std::to_string(t.column) + "; write * for a product");
            } else {
                return true;
            }
            start = pos_;
            if (!signedFactor()) {
                return false;
            }
            emit(op);
        }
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

    // power := primary ('^' signed | '²' | '³')?, the exponent a whole-number
    // literal, or anything after the base e.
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
        if (baseE) {
            code_.erase(code_.begin() + static_cast<std::ptrdiff_t>(codeStart - 1));  // the base
            emit(Op::Exp);
            return true;
        }
        // A literal: a number, signed, in parentheses or not.
        const std::size_t length = code_.size() - codeStart;
        const Expression::Instruction& value = code_[codeStart];
        const bool literal = (length == 1 || (length == 2 && code_[codeStart + 1].op == Op::Negate)) &&
                             value.op == Op::Number && tokens_[exponentToken].kind != Kind::Name;
        const double n = literal ? (length == 2 ? -value.value : value.value) : 0.5;
        if (!literal || n != std::floor(n)) {
            return fail(first, "the exponent at column " + std::to_string(first.column) +
                                   " must be a whole number such as 2 or -1; for other powers write sqrt(x), "
                                   "cbrt(x) or exp(y*log(x))");
        }
        if (n > kMaxExponent || n < -kMaxExponent) {
            return fail(first, "the exponent at column " + std::to_string(first.column) + " is larger than " +
                                   std::to_string(kMaxExponent) + " in size");
        }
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
            static const struct {
                const char* name;
                Op op;
            } functions[] = {
                {"sqrt", Op::Sqrt}, {"cbrt", Op::Cbrt}, {"abs", Op::Abs},   {"exp", Op::Exp},
                {"log", Op::Log},   {"ln", Op::Log},    {"sin", Op::Sin},   {"cos", Op::Cos},
                {"tan", Op::Tan},   {"asin", Op::Asin}, {"acos", Op::Acos}, {"atan", Op::Atan},
                {"sinh", Op::Sinh}, {"cosh", Op::Cosh}, {"tanh", Op::Tanh},
            };
            for (const auto& f : functions) {
                if (t.text == f.name) {
                    if (!isOp('(')) {
                        return fail(t, quoted(t.text) + " at column " + std::to_string(t.column) +
                                           " needs its argument in parentheses, as in " + t.text + "(x)");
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

    std::string_view text_;
    ParseError& error_;
    std::u32string chars_;
    std::vector<std::size_t> starts_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<Expression::Instruction> code_;
};

bool Expression::parse(std::string_view text, Expression& out, ParseError& error)
{
    Parser parser(text, error);
    Expression parsed;
    if (!parser.run(parsed)) {
        return false;
    }
    out = parsed;
    return true;
}

namespace {

double power(double x, int n)
{
    if (n == 0) {
        return 1;
    }
    const int count = n < 0 ? -n : n;
    double p = x;
    for (int i = 1; i < count; i++) {
        p = p * x;
    }
    return n < 0 ? 1 / p : p;
}

}  // namespace

double Expression::evaluate(double x) const
{
    std::vector<double> stack(stackSize_ + 1);
    std::size_t top = 0;  // values on the stack
    for (const Instruction& i : code_) {
        double& a = stack[top > 0 ? top - 1 : 0];
        const double b = stack[top > 0 ? top - 1 : 0];
        switch (i.op) {
            case Op::Number:
                stack[top++] = i.value;
                break;
            case Op::X:
                stack[top++] = x;
                break;
            case Op::Add:
                top--;
                stack[top - 1] = stack[top - 1] + b;
                break;
            case Op::Subtract:
                top--;
                stack[top - 1] = stack[top - 1] - b;
                break;
            case Op::Multiply:
                top--;
                stack[top - 1] = stack[top - 1] * b;
                break;
            case Op::Divide:
                top--;
                stack[top - 1] = stack[top - 1] / b;
                break;
            case Op::Negate:
                a = -a;
                break;
            case Op::Power:
                a = power(a, i.exponent);
                break;
            case Op::Sqrt:
                a = std::sqrt(a);
                break;
            case Op::Cbrt:
                a = crmath::cbrt(a);
                break;
            case Op::Abs:
                a = std::fabs(a);
                break;
            case Op::Exp:
                a = crmath::exp(a);
                break;
            case Op::Log:
                a = crmath::log(a);
                break;
            case Op::Sin:
                a = crmath::sin(a);
                break;
            case Op::Cos:
                a = crmath::cos(a);
                break;
            case Op::Tan:
                a = crmath::tan(a);
                break;
            case Op::Asin:
                a = crmath::asin(a);
                break;
            case Op::Acos:
                a = crmath::acos(a);
                break;
            case Op::Atan:
                a = crmath::atan(a);
                break;
            case Op::Sinh:
                a = crmath::sinh(a);
                break;
            case Op::Cosh:
                a = crmath::cosh(a);
                break;
            case Op::Tanh:
                a = crmath::tanh(a);
                break;
        }
    }
    return stack[0];
}

namespace {

using Series = double*;

// out = a * b, each coefficient summed from the lowest index of a up.
void multiplySeries(const double* a, const double* b, double* out, int n)
{
    for (int k = n - 1; k >= 0; k--) {
        double s = a[0] * b[k];
        for (int i = 1; i <= k; i++) {
            s = s + a[i] * b[k - i];
        }
        out[k] = s;
    }
}

// out = a / b (out may not be a or b).
void divideSeries(const double* a, const double* b, double* out, int n)
{
    out[0] = a[0] / b[0];
    for (int k = 1; k < n; k++) {
        double s = a[k];
        for (int i = 1; i <= k; i++) {
            s = s - b[i] * out[k - i];
        }
        out[k] = s / b[0];
    }
}

// b_k = (1/k) sum_{j=1..k} j a_j g_{k-j}: the series b with b' = a' g, for g
// known up to k - 1 when b_k is wanted.
double chain(const double* a, const double* g, int k)
{
    double s = 1 * a[1] * g[k - 1];
    for (int j = 2; j <= k; j++) {
        s = s + j * a[j] * g[k - j];
    }
    return s / k;
}

void sqrtSeries(const double* a, double* b, int n)
{
    b[0] = std::sqrt(a[0]);
    for (int k = 1; k < n; k++) {
        double s = a[k];
        for (int j = 1; j < k; j++) {
            s = s - b[j] * b[k - j];
        }
        b[k] = s / (2 * b[0]);
    }
}

}  // namespace

std::vector<double> Expression::taylor(double x, int order) const
{
    const int n = (order < 0 ? 0 : order) + 1;
    const auto width = static_cast<std::size_t>(n);
    std::vector<double> stack((stackSize_ + 1) * width);
    // Scratch series for the functions.
    std::vector<double> s1(width);
    std::vector<double> s2(width);
    std::vector<double> s3(width);
    std::size_t top = 0;
    for (const Instruction& i : code_) {
        double* a = top > 0 ? &stack[(top - 1) * width] : stack.data();
        double* under = top > 1 ? &stack[(top - 2) * width] : stack.data();
        switch (i.op) {
            case Op::Number:
            case Op::X: {
                double* c = &stack[top * width];
                c[0] = i.op == Op::X ? x : i.value;
                for (int k = 1; k < n; k++) {
                    c[k] = i.op == Op::X && k == 1 ? 1 : 0;
                }
                top++;
                break;
            }
            case Op::Add:
            case Op::Subtract:
                for (int k = 0; k < n; k++) {
                    under[k] = i.op == Op::Add ? under[k] + a[k] : under[k] - a[k];
                }
                top--;
                break;
            case Op::Multiply:
                multiplySeries(under, a, s1.data(), n);
                std::copy(s1.begin(), s1.end(), under);
                top--;
                break;
            case Op::Divide:
                divideSeries(under, a, s1.data(), n);
                std::copy(s1.begin(), s1.end(), under);
                top--;
                break;
            case Op::Negate:
                for (int k = 0; k < n; k++) {
                    a[k] = -a[k];
                }
                break;
            case Op::Power: {
                const int count = i.exponent < 0 ? -i.exponent : i.exponent;
                if (count == 0) {
                    std::fill(s1.begin(), s1.end(), 0.0);
                    s1[0] = 1;
                } else {
                    std::copy(a, a + n, s1.begin());
                    for (int r = 1; r < count; r++) {
                        multiplySeries(s1.data(), a, s2.data(), n);
                        s1 = s2;
                    }
                }
                if (i.exponent < 0) {
                    std::fill(s2.begin(), s2.end(), 0.0);
                    s2[0] = 1;
                    divideSeries(s2.data(), s1.data(), s3.data(), n);
                    s1 = s3;
                }
                std::copy(s1.begin(), s1.end(), a);
                break;
            }
            case Op::Sqrt:
                sqrtSeries(a, s1.data(), n);
                std::copy(s1.begin(), s1.end(), a);
                break;
            case Op::Abs:
                if (a[0] < 0) {
                    for (int k = 0; k < n; k++) {
                        a[k] = -a[k];
                    }
                } else if (a[0] == 0) {
                    a[0] = std::fabs(a[0]);
                    for (int k = 1; k < n; k++) {
                        a[k] = std::numeric_limits<double>::quiet_NaN();
                    }
                }
                break;
            case Op::Cbrt: {
                // a b' = b a' / 3.
                double* b = s1.data();
                b[0] = crmath::cbrt(a[0]);
                for (int k = 1; k < n; k++) {
                    double s = (1.0 / 3 * k - 0) * a[k] * b[0];
                    for (int j = 1; j < k; j++) {
                        s = s + (1.0 / 3 * j - (k - j)) * a[j] * b[k - j];
                    }
                    b[k] = s / (k * a[0]);
                }
                std::copy(s1.begin(), s1.end(), a);
                break;
            }
            case Op::Exp: {
                double* b = s1.data();
                b[0] = crmath::exp(a[0]);
                for (int k = 1; k < n; k++) {
                    b[k] = chain(a, b, k);
                }
                std::copy(s1.begin(), s1.end(), a);
                break;
            }
            case Op::Log:
            case Op::Atan:
            case Op::Asin:
            case Op::Acos: {
                // b' = a' g: g = 1/a, 1/(1 + a^2), +-1/sqrt(1 - a^2).
                double* one = s3.data();
                std::fill(s3.begin(), s3.end(), 0.0);
                one[0] = 1;
                if (i.op == Op::Log) {
                    divideSeries(one, a, s2.data(), n);
                } else {
                    multiplySeries(a, a, s1.data(), n);
                    for (int k = 0; k < n; k++) {
                        s1[k] =
                            i.op == Op::Atan ? (k == 0 ? 1 + s1[k] : s1[k]) : (k == 0 ? 1 - s1[k] : -s1[k]);
                    }
                    if (i.op != Op::Atan) {
                        sqrtSeries(s1.data(), s2.data(), n);
                        s1 = s2;
                    }
                    divideSeries(one, s1.data(), s2.data(), n);
                    if (i.op == Op::Acos) {
                        for (double& g : s2) {
                            g = -g;
                        }
                    }
                }
                double* b = s1.data();
                b[0] = i.op == Op::Log    ? crmath::log(a[0])
                       : i.op == Op::Atan ? crmath::atan(a[0])
                       : i.op == Op::Asin ? crmath::asin(a[0])
                                          : crmath::acos(a[0]);
                for (int k = 1; k < n; k++) {
                    b[k] = chain(a, s2.data(), k);
                }
                std::copy(s1.begin(), s1.end(), a);
                break;
            }
            case Op::Sin:
            case Op::Cos:
            case Op::Sinh:
            case Op::Cosh: {
                // The pair s, c with s' = a' c and c' = -+a' s.
                const bool hyperbolic = i.op == Op::Sinh || i.op == Op::Cosh;
                double* sine = s1.data();
                double* cosine = s2.data();
                sine[0] = hyperbolic ? crmath::sinh(a[0]) : crmath::sin(a[0]);
                cosine[0] = hyperbolic ? crmath::cosh(a[0]) : crmath::cos(a[0]);
                for (int k = 1; k < n; k++) {
                    sine[k] = chain(a, cosine, k);
                    cosine[k] = hyperbolic ? chain(a, sine, k) : -chain(a, sine, k);
                }
                const bool first = i.op == Op::Sin || i.op == Op::Sinh;
                std::copy(first ? s1.begin() : s2.begin(), first ? s1.end() : s2.end(), a);
                break;
            }
            case Op::Tan:
            case Op::Tanh: {
                // b' = a' (1 +- b^2).
                const double sign = i.op == Op::Tan ? 1 : -1;
                double* b = s1.data();
                double* g = s2.data();
                b[0] = i.op == Op::Tan ? crmath::tan(a[0]) : crmath::tanh(a[0]);
                g[0] = 1 + sign * (b[0] * b[0]);
                for (int k = 1; k < n; k++) {
                    b[k] = chain(a, g, k);
                    double square = b[0] * b[k];
                    for (int j = 1; j <= k; j++) {
                        square = square + b[j] * b[k - j];
                    }
                    g[k] = sign * square;
                }
                std::copy(s1.begin(), s1.end(), a);
                break;
            }
        }
    }
    std::vector<double> result(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(width));
    return result;
}

std::vector<double> Expression::derivatives(double x, int order) const
{
    std::vector<double> d = taylor(x, order);
    double factorial = 1;
    for (std::size_t k = 1; k < d.size(); k++) {
        factorial = factorial * static_cast<double>(k);
        d[k] = d[k] * factorial;
    }
    return d;
}

std::string formatError(std::string_view text, const ParseError& error)
{
    std::string caret;
    std::size_t column = 1;
    for (std::size_t i = 0; i < text.size() && column < error.column; i++) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xc0) == 0x80) {
            continue;  // inside a character
        }
        caret += c == '\t' ? '\t' : ' ';
        column++;
    }
    for (; column < error.column; column++) {
        caret += ' ';
    }
    caret += std::string(error.width, '^');
    std::string shown(text);
    for (char& c : shown) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return shown + "\n" + caret + "\n" + error.message + "\n";
}

bool parseNumber(std::string_view text, double& out, std::string& error)
{
    if (text.size() > kMaxNumberCharacters) {
        error = "is longer than " + std::to_string(kMaxNumberCharacters) +
                " characters, more than any number needs";
        return false;
    }
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        error = "is empty";
        return false;
    }
    bool negative = false;
    const std::string_view minusSign = "\xe2\x88\x92";  // U+2212, as people paste it
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    } else if (text.substr(0, minusSign.size()) == minusSign) {
        negative = true;
        text.remove_prefix(minusSign.size());
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string digits;
    long exponent = 0;
    std::size_t i = 0;
    for (; i < text.size() && isDigit(text[i]); i++) {
        digits += text[i];
    }
    if (i < text.size() && text[i] == '.') {
        for (i++; i < text.size() && isDigit(text[i]); i++) {
            digits += text[i];
            exponent--;
        }
    }
    bool shaped = !digits.empty();
    if (shaped && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            i++;
        }
        const std::size_t from = i;
        long written = 0;
        for (; i < text.size() && isDigit(text[i]); i++) {
            // Beyond a million the value is 0 or infinite whatever the digits.
            written = std::min(written * 10 + (text[i] - '0'), 1000000L);
        }
        shaped = i > from;
        exponent += negativeExponent ? -written : written;
    }
    if (!shaped || i != text.size()) {
        error = "is not a number; type one such as -5, 0.5 or 1e-3";
        return false;
    }
    if (!decimalToDouble(digits, exponent, out)) {
        error = "is too large: it overflows to infinity (the largest number is about 1.7976931348623157e308)";
        return false;
    }
    if (negative) {
        out = -out;
    }
    return true;
}

}  // namespace expression
