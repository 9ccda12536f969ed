/*
 * Feeds the stored Windows-1251 strings to Qt's views, converting one through UTF-8 to a QString
 * each time its text is asked for. Changes to nicks_ stand between the begin and end calls that
 * the views need to stay in step.
 */
#include "ui/NickListModel.h"

#include <algorithm>
#include <limits>
#include <new>

#include "formats/Cp1251.h"
#include "generation/AppError.h"
#include "ui/WindowTexts.h"

int NickListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(nicks_.size());
}

QVariant NickListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(formats::toUtf8(nicks_[static_cast<std::size_t>(index.row())]));
    return {};
}

void NickListModel::append(std::string_view nick)
{
    const int row = rowCount();
    if (row == std::numeric_limits<int>::max())
        throw gen::AppError(std::string(ui::msg::UnableToInsertLine));
    // Allocate before telling the views, so that running out of memory
    // refuses the item and leaves the list as it was.
    std::string item;
    try {
        item.assign(nick);
        // Capacity grows 64, 128, 256 and so on, so appends seldom move the array, and push_back
        // below finds room and cannot throw once the views have been told.
        if (nicks_.size() == nicks_.capacity())
            nicks_.reserve(std::max<std::size_t>(64, nicks_.size() * 2));
    } catch (const std::bad_alloc&) {
        throw gen::AppError(std::string(ui::msg::UnableToInsertLine));
    }
    beginInsertRows({}, row, row);
    nicks_.push_back(std::move(item));
    endInsertRows();
}

void NickListModel::clear()
{
    beginResetModel();
    nicks_.clear();
    // clear() alone would keep the capacity of a long list.
    nicks_.shrink_to_fit();
    endResetModel();
}
