#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Dxf {

// JsonValue: a parsed JSON value, for the export payload. Small and strict:
// parse() refuses anything that is not one complete JSON text, and nesting
// deeper than 512 levels, with a message naming the byte offset.
class JsonValue
{
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    static bool parse(std::string_view text, JsonValue &value, std::string &error);

    Kind kind() const { return m_kind; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isString() const { return m_kind == Kind::String; }

    double number(double fallback = 0.0) const { return m_kind == Kind::Number ? m_number : fallback; }
    bool boolean(bool fallback = false) const { return m_kind == Kind::Bool ? m_bool : fallback; }
    const std::string &string() const { return m_string; }
    const std::vector<JsonValue> &items() const { return m_items; }
    // member: the value of `key`, or a null value when it is absent.
    const JsonValue &operator[](std::string_view key) const;
    bool has(std::string_view key) const;

private:
    Kind m_kind = Kind::Null;
    bool m_bool = false;
    double m_number = 0.0;
    std::string m_string;
    std::vector<JsonValue> m_items;
    std::vector<std::pair<std::string, JsonValue>> m_members;

    friend class JsonParser;
};

} // namespace Vorn::Dxf
