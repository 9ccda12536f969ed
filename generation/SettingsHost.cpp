/*
 * Turns a RunSettings into the objects a run reads: ticks in the letter field, the shape of a nick
 * and the switches of the checks. The settings are stored first, since the later steps read the
 * stored copy.
 */
#include "generation/SettingsHost.h"

#include <utility>

namespace gen {

void applyPattern(const std::vector<std::uint8_t>& positions, LetterField& field)
{
    field.create(static_cast<int>(positions.size()));
    FieldSwitches& switches = field.switches();
    for (int p = 1; p <= FieldPositions; ++p)
        for (int r = 1; r <= FieldRows; ++r) {
            // A position of 5 (binary 101) ticks rows 1 and 3. Testing p first keeps the index
            // inside a pattern shorter than the field.
            const bool on = p <= static_cast<int>(positions.size())
                && (positions[static_cast<std::size_t>(p - 1)] >> (r - 1)) & 1u;
            switches.setTicked(r, p, on);
        }
}

NickShape shapeOf(const RunSettings& settings)
{
    NickShape shape;
    for (std::size_t p = 0; p < settings.fixed.size() && p < shape.fixed.size(); ++p)
        shape.fixed[p] = settings.fixed[p];
    shape.capitalize = settings.capitalize;
    shape.separator = settings.separator;
    return shape;
}

void SettingsHost::configure(RunSettings settings)
{
    settings_ = std::move(settings);
    if (settings_.mode == Mode::Letters)
        applyPattern(settings_.pattern, field_);
    shape_ = shapeOf(settings_);
    configureChecks(settings_.checks);
}

void SettingsHost::configureChecks(CheckSettings checks)
{
    settings_.checks = std::move(checks);
    // Assigns only the CheckSettings part, so taken names already loaded into checks_ stay.
    static_cast<CheckSettings&>(checks_) = settings_.checks;
}

}  // namespace gen
