#pragma once

#include <array>
#include <cstdint>

namespace gen {

inline constexpr int FieldRows = 7;
inline constexpr int FieldPositions = 32;
inline constexpr int RandomRow = 7;

// The switches of the letter field wherever they live: the window's check
// boxes and number labels, or a plain grid. Rows and positions count from 1.
class FieldSwitches {
public:
    virtual ~FieldSwitches() = default;
    virtual bool ticked(int row, int pos) const = 0;
    virtual void setTicked(int row, int pos, bool on) = 0;
    virtual bool boxEnabled(int row, int pos) const = 0;
    virtual void setBoxEnabled(int row, int pos, bool on) = 0;
    virtual bool labelEnabled(int pos) const = 0;
    virtual void setLabelEnabled(int pos, bool on) = 0;
};

// Switches held in memory, for the command-line tool and the tests.
class GridSwitches final : public FieldSwitches {
public:
    bool ticked(int row, int pos) const override { return ticks_[at(row, pos)]; }
    void setTicked(int row, int pos, bool on) override { ticks_[at(row, pos)] = on; }
    bool boxEnabled(int row, int pos) const override { return enabled_[at(row, pos)]; }
    void setBoxEnabled(int row, int pos, bool on) override { enabled_[at(row, pos)] = on; }
    bool labelEnabled(int pos) const override { return labels_[pos - 1]; }
    void setLabelEnabled(int pos, bool on) override { labels_[pos - 1] = on; }

private:
    static int at(int row, int pos) { return (row - 1) * FieldPositions + (pos - 1); }
    std::array<bool, FieldRows * FieldPositions> ticks_{};
    std::array<bool, FieldRows * FieldPositions> enabled_{};
    std::array<bool, FieldPositions> labels_{};
};

// The letter field's operations and its width. Ticks and enabled states stay
// in the switches; this class only adds PlaceWidth.
class LetterField {
public:
    explicit LetterField(FieldSwitches& switches) : sw_(switches) {}

    // Enables positions 1..n (n brought into 1..32) and disables the rest;
    // no tick changes.
    void create(int n);
    // Unticks all 224 switches; enabled states stay.
    void untickAll();
    void tickRow(int row) { setRow(row, true); }
    void untickRow(int row) { setRow(row, false); }

    // The field exists once it has been created: its first switch is enabled.
    bool exists() const { return sw_.boxEnabled(1, 1); }
    std::uint8_t placeWidth() const { return placeWidth_; }
    bool ticked(int row, int pos) const { return sw_.ticked(row, pos); }
    // Whether any row of position `pos` is ticked.
    bool anyTicked(int pos) const;
    // First position 1..PlaceWidth without any tick, or 0 when every one has one.
    int firstUntickedPosition() const;

    FieldSwitches& switches() { return sw_; }
    const FieldSwitches& switches() const { return sw_; }

private:
    void setRow(int row, bool on);

    FieldSwitches& sw_;
    std::uint8_t placeWidth_ = 0;
};

}  // namespace gen
