/*
 * Stores query results column by column. Each column starts Unset and takes its kind from its
 * first non-null value. From then on it keeps values in a typed BlockArray, or for texts as packed
 * cells that point into the column's own char16_t blocks. Rows arrive whole through appendFrom()
 * or append(), or cell by cell through the append* calls that endRow() closes; these take a fast
 * path only when the column already has the matching kind, and otherwise go through pushCell(). A
 * value the column cannot hold either widens an integer column to reals or demotes the column to
 * QVariant cells. Each column's nulls vector gives its row count and is checked before any typed
 * slot is read.
 */
#include "dataset_rows.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

// A text cell is one number: its block, its position in the block and its
// length. A longer text makes its column hold QVariant cells.
constexpr int BlockShift = 45;
// Bits 0–21 hold the length (at most 4,194,303 chars), bits 22–44 the position (up to 8,388,607,
// above the 1,048,576 chars of the largest doubled block), and bits 45 and up the block index. For
// example, block 2, position 100, length 5 packs as (2 << 45) | (100 << 22) | 5.
constexpr int PositionShift = 22;
constexpr quint64 PositionMask = (quint64(1) << (BlockShift - PositionShift)) - 1;
constexpr quint64 LengthMask = (quint64(1) << PositionShift) - 1;
constexpr qsizetype MaxTextLength = qsizetype(LengthMask);

// A QString counts as text only if its length fits the length field; a longer one fails here and
// its column becomes Any.
bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString
           && static_cast<const QString *>(value.constData())->size() <= MaxTextLength;
}

// These are the types stored as qint64. ULongLong is not among them and is not real either, so
// such a value lands in an Any column.
bool isWhole(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isReal(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace

// One Unset column per field. Each column's nullType is its field's metaType, so a null reads back
// as a null QVariant of the declared type.
void DatasetRows::reset(const QSqlRecord &record)
{
    clear();
    columns_.resize(record.count());
    for (int i = 0; i < record.count(); ++i)
        columns_[i].nullType = record.field(i).metaType();
}

// Like reset() without a record: nulls read back as null QString variants.
void DatasetRows::resetColumns(int count)
{
    clear();
    columns_.resize(size_t(count));
    for (Column &c : columns_)
        c.nullType = QMetaType::fromType<QString>();
}

// nextId_ is left as it is, so ids handed out after a clear never repeat earlier ones.
void DatasetRows::clear()
{
    columns_.clear();
    ids_.clear();
    rows_ = 0;
}

// Only the null marks are reserved; the typed arrays grow in fixed blocks and need no reservation.
void DatasetRows::reserve(int rows)
{
    for (Column &c : columns_)
        c.nulls.reserve(rows);
}

// Runs on the first non-null value of an Unset column. Every earlier row was null, so the chosen
// array is sized to nulls.size() with default slots, and in an Any column those slots become
// nullType variants. valueType is recorded only for whole numbers, so that cell() can give back
// the driver's type.
void DatasetRows::choose(Column &column, const QVariant &value)
{
    const int type = value.typeId();
    const qsizetype rows = qsizetype(column.nulls.size());
    if (isWhole(type)) {
        column.kind = Column::Kind::Integer;
        column.valueType = value.metaType();
        column.integers.resize(rows);
    } else if (isReal(type)) {
        column.kind = Column::Kind::Real;
        column.reals.resize(rows);
    } else if (type == QMetaType::QDate) {
        column.kind = Column::Kind::Day;
        column.days.resize(rows);
    } else if (isText(value)) {
        column.kind = Column::Kind::Text;
        column.texts.resize(rows);
    } else {
        column.kind = Column::Kind::Any;
        column.any.resize(rows);
        for (QVariant &v : column.any)
            v = QVariant(column.nullType);
    }
}

// Whether the column can take the value as it is, widening whole numbers to
// real ones where a column mixes them (as SQLite's NUMERIC columns do) and
// falling back to QVariant cells for anything else.
bool DatasetRows::fits(Column &column, const QVariant &value)
{
    const int type = value.typeId();
    switch (column.kind) {
    case Column::Kind::Integer:
        if (isWhole(type))
            return true;
        // An Integer column meeting a real copies every stored integer as a double, including the
        // 0 placeholders of null rows, which stay null through their marks. For example, 3
        // followed by 2.5 reads back as 3.0 and 2.5.
        if (isReal(type)) {
            column.reals.resize(column.integers.size());
            for (qsizetype i = 0; i < column.integers.size(); ++i)
                column.reals[i] = double(column.integers[i]);
            column.integers.clear();
            column.kind = Column::Kind::Real;
            return true;
        }
        return false;
    case Column::Kind::Real:
        return isReal(type) || isWhole(type);
    case Column::Kind::Day:
        return type == QMetaType::QDate;
    case Column::Kind::Text:
        return isText(value);
    case Column::Kind::Unset:
    case Column::Kind::Any:
        return true;
    }
    return true;
}

// Rebuilds the column as QVariant cells by reading each existing row through cell(), so earlier
// values keep their read-back types and nulls become nullType variants. Every typed store and all
// text blocks are then released.
void DatasetRows::demote(Column &column, int rows)
{
    QList<QVariant> any;
    any.reserve(rows);
    for (int row = 0; row < rows; ++row)
        any.push_back(cell(column, row));
    column.integers.clear();
    column.reals.clear();
    column.days.clear();
    column.texts.clear();
    column.blocks.clear();
    column.blockUsed = column.blockSize = 0;
    column.any = std::move(any);
    column.kind = Column::Kind::Any;
}

// Readies the column for a value that is not null.
void DatasetRows::makeRoom(Column &column, const QVariant &value)
{
    // fits() may already have widened Integer to Real as a side effect before answering. Only
    // non-null values reach here, so a null never fixes or changes a column's kind.
    if (column.kind == Column::Kind::Unset)
        choose(column, value);
    else if (!fits(column, value))
        demote(column, int(column.nulls.size()));
}

void DatasetRows::pushCell(Column &column, const QVariant &value)
{
    // A null still takes a slot in the typed array (0, 0.0, an invalid QDate, cell 0 or a nullType
    // variant), which keeps row indexes in line with nulls. An Unset column grows only its nulls.
    const bool null = value.isNull();
    if (!null)
        makeRoom(column, value);
    switch (column.kind) {
    case Column::Kind::Unset:
        break;
    case Column::Kind::Integer:
        column.integers.push_back(null ? 0 : value.toLongLong());
        break;
    case Column::Kind::Real:
        column.reals.push_back(null ? 0.0 : value.toDouble());
        break;
    case Column::Kind::Day:
        column.days.push_back(null ? QDate() : value.toDate());
        break;
    case Column::Kind::Text:
        // The text is copied into the column's blocks, and only its packed cell is stored.
        column.texts.push_back(null ? 0 : keepText(column, *static_cast<const QString *>(value.constData())));
        break;
    case Column::Kind::Any:
        column.any.push_back(null ? QVariant(column.nullType) : value);
        break;
    }
    column.nulls.push_back(null);
}

void DatasetRows::setCell(Column &column, int row, const QVariant &value)
{
    // A null only sets the mark and resets an Any slot; the typed slot keeps its old content,
    // which the mark hides.
    if (value.isNull()) {
        column.nulls[row] = true;
        if (column.kind == Column::Kind::Any)
            column.any[row] = QVariant(column.nullType);
        return;
    }
    // This runs before the switch because it may change the kind. For an Unset column, choose()
    // sizes the new array to all rows, so row is in range.
    makeRoom(column, value);
    switch (column.kind) {
    case Column::Kind::Unset:
        break;
    case Column::Kind::Integer:
        column.integers[row] = value.toLongLong();
        break;
    case Column::Kind::Real:
        column.reals[row] = value.toDouble();
        break;
    case Column::Kind::Day:
        column.days[row] = value.toDate();
        break;
    case Column::Kind::Text:
        // The old text stays in its block unused; edits are few.
        column.texts[row] = keepText(column, *static_cast<const QString *>(value.constData()));
        break;
    case Column::Kind::Any:
        column.any[row] = value;
        break;
    }
    column.nulls[row] = false;
}

// The null mark wins over the stored slot, so placeholders are never read.
QVariant DatasetRows::cell(const Column &column, int row)
{
    if (column.nulls[row])
        return QVariant(column.nullType);
    switch (column.kind) {
    case Column::Kind::Unset:
        return QVariant(column.nullType);
    case Column::Kind::Integer: {
        const qint64 v = column.integers[row];
        // Whole numbers come back as valueType, the type of the column's first whole value.
        // LongLong and Int return directly; other types, such as Short, go through
        // QVariant::convert() from a qlonglong.
        switch (column.valueType.id()) {
        case QMetaType::LongLong:
            return QVariant(qlonglong(v));
        case QMetaType::Int:
            return QVariant(int(v));
        default: {
            QVariant converted = QVariant::fromValue(qlonglong(v));
            converted.convert(column.valueType);
            return converted;
        }
        }
    }
    case Column::Kind::Real:
        return QVariant(column.reals[row]);
    case Column::Kind::Day:
        return QVariant(column.days[row]);
    case Column::Kind::Text: {
        // Unpacks block, position and length as laid out in the constants at the top and builds a
        // QString copy of those chars.
        const quint64 at = column.texts[row];
        const qsizetype length = qsizetype(at & LengthMask);
        const char16_t *block = column.blocks[size_t(at >> BlockShift)].get();
        return QVariant(QString(reinterpret_cast<const QChar *>(block + ((at >> PositionShift) & PositionMask)), length));
    }
    case Column::Kind::Any:
        return column.any[row];
    }
    return {};
}

namespace {

// The first block holds 8,192 chars (16 KiB). HugeBlockBytes is 2 MiB, so a doubled block holds at
// most 1,048,576 chars.
constexpr qsizetype FirstBlockChars = 8 * 1024;
constexpr qsizetype HugeBlockBytes = 2 * 1024 * 1024;

// Blocks of a huge page's size are asked to be backed by huge pages: a long
// list then faults in a few pages, not hundreds.
char16_t *allocateBlock(qsizetype chars)
{
    const size_t bytes = size_t(chars) * sizeof(char16_t);
    // aligned_alloc needs a size that is a multiple of the alignment, which this test assures;
    // other sizes use malloc. A failure on either path throws std::bad_alloc.
    if (bytes % HugeBlockBytes == 0) {
        void *p = std::aligned_alloc(HugeBlockBytes, bytes);
#if defined(MADV_HUGEPAGE)
        if (p)
            madvise(p, bytes, MADV_HUGEPAGE);
#endif
        if (p)
            return static_cast<char16_t *>(p);
    } else if (void *p = std::malloc(bytes)) {
        return static_cast<char16_t *>(p);
    }
    throw std::bad_alloc();
}

} // namespace

// Blocks come from malloc or aligned_alloc, and free releases both.
void DatasetRows::BlockFree::operator()(char16_t *block) const
{
    std::free(block);
}

// Texts go one after another into blocks that are allocated once and never
// moved or cleared first, so a long list is copied once and touches each page
// once. Blocks double in size up to a huge page; a text longer than a block
// gets a block of its own.
char16_t *DatasetRows::textRoom(Column &column, qsizetype chars)
{
    // A new block opens when the text does not fit the rest of the current one, and that rest is
    // left unused. With 8,000 of 8,192 chars used, a 300-char text opens a 16,384-char block,
    // while a 20,000-char text would get 20,000, the larger of the doubled size and its length.
    if (column.blocks.empty() || column.blockUsed + chars > column.blockSize) {
        const qsizetype next = column.blocks.empty()
                                   ? FirstBlockChars
                                   : qMin(column.blockSize * 2, HugeBlockBytes / qsizetype(sizeof(char16_t)));
        column.blockSize = qMax(next, chars);
        column.blocks.emplace_back(allocateBlock(column.blockSize));
        column.blockUsed = 0;
    }
    // This only reserves room; blockUsed advances in keptText(), so a caller may write fewer chars
    // than it asked for.
    return column.blocks.back().get() + column.blockUsed;
}

// The cell of the text just written into the room, which it now takes.
quint64 DatasetRows::keptText(Column &column, qsizetype chars)
{
    // Must follow textRoom() and the write. It packs the last block's index and the blockUsed
    // offset from before the text, then moves blockUsed past the text.
    const quint64 at = (quint64(column.blocks.size() - 1) << BlockShift) | (quint64(column.blockUsed) << PositionShift)
                       | quint64(chars);
    column.blockUsed += chars;
    return at;
}

quint64 DatasetRows::keepText(Column &column, const QString &text)
{
    const qsizetype size = text.size();
    // An empty text still gets a room, opening the first block if there is none, and a cell of
    // length 0.
    char16_t *room = textRoom(column, size);
    if (size > 0)
        std::memcpy(room, text.utf16(), size_t(size) * sizeof(char16_t));
    return keptText(column, size);
}

// Note the argument order: row first, column second.
QVariant DatasetRows::value(int row, int column) const
{
    return cell(columns_[column], row);
}

void DatasetRows::appendFrom(const QSqlQuery &query)
{
    // Each column takes query.value(i) in order, and each call adds one row.
    for (int i = 0; i < int(columns_.size()); ++i)
        pushCell(columns_[i], query.value(i));
    // Ids start at 1 and only grow.
    ids_.push_back(nextId_++);
    ++rows_;
}

void DatasetRows::appendInteger(qint64 value, QMetaType::Type type)
{
    Column &column = columns_[filling_++];
    // Integer and Real columns are written directly. Any other kind, Unset included, goes through
    // pushCell() with a QVariant of the driver's type, so a column's first value fixes its
    // valueType.
    if (column.kind == Column::Kind::Integer)
        column.integers.push_back(value);
    else if (column.kind == Column::Kind::Real)
        column.reals.push_back(double(value));
    else
        return pushCell(column, type == QMetaType::Int ? QVariant(int(value)) : QVariant(qlonglong(value)));
    column.nulls.push_back(false);
}

void DatasetRows::appendDate(QDate value)
{
    Column &column = columns_[filling_++];
    // Only a valid date in a Day column takes the fast path; an invalid one goes through
    // pushCell() like any other QVariant.
    if (column.kind != Column::Kind::Day || !value.isValid())
        return pushCell(column, QVariant(value));
    column.days.push_back(value);
    column.nulls.push_back(false);
}

void DatasetRows::appendReal(double value)
{
    Column &column = columns_[filling_++];
    // A non-Real column goes the general way: an Unset column becomes Real, and an Integer column
    // widens.
    if (column.kind != Column::Kind::Real)
        return pushCell(column, QVariant(value));
    column.reals.push_back(value);
    column.nulls.push_back(false);
}

void DatasetRows::appendUtf8(const char *text, qsizetype bytes)
{
    Column &column = columns_[filling_++];
    // A text too long for a cell goes through a QString, fails isText() and demotes the column.
    if (column.kind != Column::Kind::Text || bytes > MaxTextLength)
        return pushCell(column, QVariant(QString::fromUtf8(text, bytes)));
    // A UTF-8 text never has more UTF-16 units than bytes: decoded in place.
    char16_t *room = textRoom(column, bytes);
    // Leading ASCII bytes map one to one. For "Diseño" (7 bytes), this loop copies "Dise", the
    // decoder writes "ño" as 2 units and chars ends at 6, leaving one reserved char free for the
    // next text.
    qsizetype ascii = 0;
    while (ascii < bytes && uchar(text[ascii]) < 0x80) {
        room[ascii] = char16_t(uchar(text[ascii]));
        ++ascii;
    }
    qsizetype chars = ascii;
    if (ascii < bytes) {
        // The decoder starts after the ASCII prefix. ConvertInitialBom keeps a U+FEFF at that
        // start as a character instead of dropping it.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(room + ascii),
                                                  QByteArrayView(text + ascii, bytes - ascii));
        // appendToBuffer() returns the end of what it wrote, and the length is measured from the
        // start of the room, so the ASCII prefix is included.
        chars = qsizetype(reinterpret_cast<const char16_t *>(end) - room);
    }
    column.texts.push_back(keptText(column, chars));
    column.nulls.push_back(false);
}

void DatasetRows::endRow()
{
    // Every column must have been filled exactly once before this, in order, since filling_ only
    // counts calls.
    filling_ = 0;
    ids_.push_back(nextId_++);
    ++rows_;
}

void DatasetRows::append(const QList<QVariant> &values)
{
    // values.value(i) gives an invalid QVariant past the end of the list, so a short list leaves
    // its last cells null.
    for (int i = 0; i < int(columns_.size()); ++i)
        pushCell(columns_[i], values.value(i));
    ids_.push_back(nextId_++);
    ++rows_;
}

void DatasetRows::setRow(int row, const QList<QVariant> &values)
{
    // As in append(), a short list sets its missing cells to null.
    for (int i = 0; i < int(columns_.size()); ++i)
        setCell(columns_[i], row, values.value(i));
}

QList<QVariant> DatasetRows::row(int row) const
{
    QList<QVariant> values;
    values.reserve(columnCount());
    for (const Column &c : columns_)
        values.push_back(cell(c, row));
    return values;
}

// Removes the row's slot from each column's active store; a removed text's chars stay in their
// block. Later rows move up one index but keep their ids.
void DatasetRows::removeRow(int row)
{
    for (Column &c : columns_) {
        c.nulls.erase(c.nulls.begin() + row);
        switch (c.kind) {
        case Column::Kind::Unset:
            break;
        case Column::Kind::Integer:
            c.integers.remove(row);
            break;
        case Column::Kind::Real:
            c.reals.remove(row);
            break;
        case Column::Kind::Day:
            c.days.remove(row);
            break;
        case Column::Kind::Text:
            c.texts.remove(row);
            break;
        case Column::Kind::Any:
            c.any.remove(row);
            break;
        }
    }
    ids_.remove(row);
    --rows_;
}

// A linear scan over ids_, since ids stay in row order, not sorted by value.
int DatasetRows::rowOfId(qint64 id) const
{
    for (int row = 0; row < rows_; ++row)
        if (ids_[row] == id)
            return row;
    return -1;
}
