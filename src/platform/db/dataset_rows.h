#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QVariant>

#include <memory>
#include <vector>

class QSqlQuery;
class QSqlRecord;

// The rows a Dataset holds, column by column in typed arrays: whole numbers,
// real numbers, dates and texts (all the text of a column in one buffer), with
// a null mark per cell. A list of a few hundred thousand rows then takes a
// fraction of the memory of one QVariant per cell, and reading it touches few
// fresh pages. A column whose values do not keep to one type falls back to
// QVariant cells, so every value reads back as it was stored.
// A growing array kept in fixed blocks: appending never moves what is
// stored, so a long list is written once and touches each page once.
template<typename T>
class BlockArray
{
public:
    qsizetype size() const { return size_; }
    T &operator[](qsizetype i) { return blocks_[size_t(i >> Shift)][i & Mask]; }
    const T &operator[](qsizetype i) const { return blocks_[size_t(i >> Shift)][i & Mask]; }
    void push_back(const T &value)
    {
        if ((size_ & Mask) == 0 && size_t(size_ >> Shift) == blocks_.size())
            blocks_.emplace_back(new T[BlockSize]);
        (*this)[size_++] = value;
    }
    // Grows with default values or shrinks.
    void resize(qsizetype size)
    {
        while (size_ < size)
            push_back(T());
        size_ = size;
    }
    void remove(qsizetype at)
    {
        for (qsizetype i = at + 1; i < size_; ++i)
            (*this)[i - 1] = std::move((*this)[i]);
        --size_;
    }
    void clear()
    {
        blocks_.clear();
        size_ = 0;
    }

private:
    static constexpr int Shift = 13;
    static constexpr qsizetype BlockSize = qsizetype(1) << Shift;
    static constexpr qsizetype Mask = BlockSize - 1;
    std::vector<std::unique_ptr<T[]>> blocks_;
    qsizetype size_ = 0;
};

class DatasetRows
{
public:
    // Columns as the select describes them; no rows.
    void reset(const QSqlRecord &record);
    // `count` columns that take whatever they are given; no rows.
    void resetColumns(int count);
    void clear();
    void reserve(int rows);

    int rowCount() const { return rows_; }
    int columnCount() const { return int(columns_.size()); }

    QVariant value(int row, int column) const;
    bool isNull(int row, int column) const { return columns_[column].nulls[row]; }

    // Reads the query's current row.
    void appendFrom(const QSqlQuery &query);
    // A row cell by cell, for readers that take values straight from the
    // driver's buffers: each call fills the next column of the new row, in
    // order, and endRow() closes it. A value the column cannot hold as it is
    // widens or demotes the column, as appendFrom() does.
    void appendNull() { pushCell(columns_[filling_++], QVariant()); }
    // `type` is the type the driver gives whole numbers of this column.
    void appendInteger(qint64 value, QMetaType::Type type = QMetaType::LongLong);
    void appendDate(QDate value);
    void appendReal(double value);
    void appendUtf8(const char *text, qsizetype bytes);
    void appendValue(const QVariant &value) { pushCell(columns_[filling_++], value); }
    void endRow();
    void append(const QList<QVariant> &values);
    void setRow(int row, const QList<QVariant> &values);
    void setValue(int row, int column, const QVariant &value) { setCell(columns_[column], row, value); }
    void removeRow(int row);
    QList<QVariant> row(int row) const;

    // A number for each row that stays with it while rows come and go.
    qint64 rowId(int row) const { return ids_[row]; }
    void setRowId(int row, qint64 id) { ids_[row] = id; }
    int rowOfId(qint64 id) const; // -1 when absent

private:
    struct BlockFree
    {
        void operator()(char16_t *block) const;
    };
    struct Column
    {
        enum class Kind { Unset, Integer, Real, Day, Text, Any };
        Kind kind = Kind::Unset;
        QMetaType nullType;  // the type a null reads back as
        QMetaType valueType; // the type whole numbers read back as
        std::vector<bool> nulls;
        BlockArray<qint64> integers;
        BlockArray<double> reals;
        BlockArray<QDate> days;
        BlockArray<quint64> texts; // block, position in the block and length in one number
        std::vector<std::unique_ptr<char16_t, BlockFree>> blocks; // filled, never moved
        qsizetype blockUsed = 0;
        qsizetype blockSize = 0;
        QList<QVariant> any;
    };

    static void setCell(Column &column, int row, const QVariant &value);
    static void pushCell(Column &column, const QVariant &value);
    static void choose(Column &column, const QVariant &value);
    static bool fits(Column &column, const QVariant &value);
    static void demote(Column &column, int rows);
    static void makeRoom(Column &column, const QVariant &value);
    static QVariant cell(const Column &column, int row);
    static quint64 keepText(Column &column, const QString &text);
    static char16_t *textRoom(Column &column, qsizetype chars);
    static quint64 keptText(Column &column, qsizetype chars);

    std::vector<Column> columns_;
    BlockArray<qint64> ids_;
    int rows_ = 0;
    int filling_ = 0; // the next column of a row appended cell by cell
    qint64 nextId_ = 1;
};
