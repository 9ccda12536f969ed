#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// One option of the tool: --name, or --name VALUE when valueName is given.
// The description is marked for translation and translated when shown.
struct OptionInfo {
    const char* name;
    const char* valueName;  // nullptr for a switch
    const char* description;
    bool repeats = false;  // may be given more than once
};

// The options of one command line, read with the C library's getopt_long_only:
// "--name value", "--name=value", "-name value", unambiguous abbreviations,
// and "--" ending the options.
class CommandLine {
public:
    bool isSet(const std::string& name) const { return values_.count(name) > 0; }
    // The last value given, or "".
    std::string value(const std::string& name) const;
    // Every value, in the order given.
    std::vector<std::string> values(const std::string& name) const;
    const std::vector<std::string>& positional() const { return positional_; }
    // The option's value as a whole number within [low, high]; otherwise
    // nothing, with the usage error in `error`.
    std::optional<long long> number(const char* name, long long low, long long high, std::string& error) const;

    // Reads the arguments (program name first). False, with the usage error
    // in `error`, for an unknown option (with the nearest known one
    // suggested), a missing value or a value given to a switch.
    bool parse(const std::vector<std::string>& arguments, const std::vector<OptionInfo>& known, std::string& error);

private:
    std::multimap<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

// The whole number in text, within [low, high], spaces around it allowed.
std::optional<long long> wholeNumber(const std::string& text, long long low, long long high);

// The options' lines of the help: names and value names in one column,
// descriptions wrapped beside them.
std::string optionLines(const std::vector<OptionInfo>& known);

}  // namespace cli
