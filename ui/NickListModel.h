#pragma once

#include <QAbstractListModel>

#include <string>
#include <string_view>
#include <vector>

// The nick list: each item keeps the nick's Windows-1251 bytes exactly as
// made, and is converted only for display, so saving writes what was made.
// Cheap at a million items: nothing per item but the bytes.
class NickListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Throws gen::AppError "Unable to insert a line" when the list is full.
    void append(std::string_view nick);
    void clear();
    const std::vector<std::string>& nicks() const { return nicks_; }

private:
    std::vector<std::string> nicks_;
};
