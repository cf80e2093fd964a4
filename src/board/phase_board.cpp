/*
 * Runs the phase search and keeps its result for the board. listPhaseBoard turns the typed
 * criteria into a parameterised where clause through Conditions, runs one joined statement and
 * stores the raw columns in a PhaseBoardList, indexed by the Column enum. Rows become
 * PhaseBoardRow values or cell texts only when asked for, and replace writes an action's outcome
 * back in the same column order. Each row's colour is worked out lazily from the row and its
 * predecessor, against the moment of the search, and cached in colours_. For that reason replace
 * and removeAt fix the colours their change would disturb before touching the rows.
 */
#include "board/phase_board.h"

#include "data/hours_text.h"
#include "projects/project_status.h"

#include "platform/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/querybuilder.h"
#include "platform/db/sqlrun.h"

#include <QHash>
#include <QSqlRecord>
#include <QVariant>

#include <limits>

namespace {

// Whether an integer code column can hold the number: one it cannot hold
// matches no row.
bool fitsCode(qlonglong number)
{
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// Collects the where clause text and its bound values side by side. Each value gets the next
// placeholder name (v0, v1, ...), matching its key in values. matchesNothing lets a search skip
// the database when some code can never match.
struct Conditions
{
    QString sql;
    QHash<QString, QVariant> values;
    bool matchesNothing = false;

    // `condition` holds one "?" for the value.
    void add(QString condition, const QVariant &value)
    {
        // The name comes from the count of values already held, so the third value added is bound
        // as :v2. Every "?" in the condition is replaced, not just the first.
        const QString name = QStringLiteral("v%1").arg(values.size());
        sql += condition.replace(u'?', u':' + name);
        values.insert(name, value);
    }
    // A numeric code box: blank adds nothing; anything but a whole number
    // is refused, naming the box.
    void addNumber(const QString &condition, const QString &box, const QString &label)
    {
        if (!hasMoreThanBlanks(box))
            return;
        const qlonglong code = numericCode(box, label);
        // A code too large for an int, such as 99999999999, can match no row. The whole search is
        // therefore marked empty rather than binding a value the column cannot hold.
        if (fitsCode(code))
            add(condition, int(code));
        else
            matchesNothing = true;
    }
};

// The columns of the board's statement, in order.
enum Column {
    // These values are the indexes into rows_, so this order must match the select list in
    // listPhaseBoard and the row that replace writes. Adding a column means changing all three.
    Cia,
    Loc,
    Proyecto,
    Fase,
    Status,
    FechaInicioEstimada,
    FechaFinEstimada,
    HoraInicioEstimada,
    HoraFinEstimada,
    FechaInicio,
    HoraInicio,
    HoraFin,
    DescripcionProyecto,
    CodigoCliente,
    Email,
    NombreCliente,
    DescripcionFase,
    Facturable,
    RequiereMaterial,
    DescripcionStatus,
    DescripcionRecurso,
};

// Anything but "S" after trimming, including an empty value, reads as no.
bool isYes(const QString &flag)
{
    return flag.trimmed() == u"S";
}

// The scan is compared with the project number as text, without trimming: "123" finds project 123,
// while "0123" or " 123" does not.
bool isScannedPhase(int proyecto, int fase, int status, const QString &scanned)
{
    return fase == 8 && status < PhaseStatus::Terminada && QString::number(proyecto) == scanned;
}

} // namespace

QString PhaseBoardRow::proyectoTexto() const
{
    return QString::number(proyecto) + QStringLiteral(":  ") + descripcionProyecto;
}

PhaseBoardList listPhaseBoard(const QSqlDatabase &db, const PhaseBoardCriteria &c, ColourRule rule)
{
    PhaseBoardList list;
    // Taken once so that every row's colour is judged against the same moment, however long after
    // the search that colour is first asked for.
    list.now_ = Clock::now();
    list.rule_ = rule;
    Conditions where;
    where.add(QStringLiteral(" where prf.codigo_compania = ?"), c.cia);
    if (!c.loc.trimmed().isEmpty())
        where.add(QStringLiteral(" and prf.codigo_localidad = ?"), c.loc);
    where.addNumber(QStringLiteral(" and prf.codigo_projecto = ?"), c.proyecto, QStringLiteral("Projecto"));
    where.addNumber(QStringLiteral(" and prf.codigo_status_fase = ?"), c.status, QStringLiteral("Status Fase"));
    if (c.desde.isValid())
        where.add(QStringLiteral(" and prf.fecha_inicio_estimada >= ?"), c.desde);
    if (c.hasta.isValid())
        where.add(QStringLiteral(" and prf.fecha_inicio_estimada <= ?"), c.hasta);
    // Status 5 is always left out; status 4 is left out only when closed phases are not asked for.
    if (!c.incluirCerradas)
        where.sql += QStringLiteral(" and prf.codigo_status_fase <> 4");
    where.sql += QStringLiteral(" and prf.codigo_status_fase <> 5");
    // Combining asks for phase OR resource, so both boxes are required. The first add opens the
    // parenthesis and the second closes it, so the two adds must stay together. When only one code
    // fits an int, the other can match nothing and the OR reduces to the one that fits: phase 3
    // with resource 99999999999 gives just "codigo_fase = 3". When neither fits, nothing matches.
    if (c.combinarFaseRecurso) {
        if (c.fase.trimmed().isEmpty())
            throw MissingCriterion(QStringLiteral("Debe especificar una Fase."), QStringLiteral("fase"));
        if (c.recurso.trimmed().isEmpty())
            throw MissingCriterion(QStringLiteral("Debe especificar un recurso."), QStringLiteral("recurso"));
        const qlonglong fase = numericCode(c.fase, QStringLiteral("Fase"));
        const qlonglong recurso = numericCode(c.recurso, QStringLiteral("Recurso"));
        if (fitsCode(fase) && fitsCode(recurso)) {
            where.add(QStringLiteral(" and (prf.codigo_fase = ?"), int(fase));
            where.add(QStringLiteral(" or prf.codigo_recurso = ?)"), int(recurso));
        } else if (fitsCode(fase) || fitsCode(recurso)) {
            where.add(fitsCode(fase) ? QStringLiteral(" and prf.codigo_fase = ?")
                                     : QStringLiteral(" and prf.codigo_recurso = ?"),
                      int(fitsCode(fase) ? fase : recurso));
        } else {
            where.matchesNothing = true;
        }
    } else {
        where.addNumber(QStringLiteral(" and prf.codigo_fase = ?"), c.fase, QStringLiteral("Fase"));
        where.addNumber(QStringLiteral(" and prf.codigo_recurso = ?"), c.recurso, QStringLiteral("Recurso"));
    }
    // With soloAbiertas set, which is the default, this bound already keeps finished phases out,
    // whatever incluirCerradas says.
    if (c.soloAbiertas)
        where.add(QStringLiteral(" and prf.codigo_status_fase < ?"), PhaseStatus::Terminada);
    if (!c.cliente.trimmed().isEmpty())
        where.add(QStringLiteral(" and pry.codigo_cliente = ?"), c.cliente);
    // A code that cannot fit gives an empty list without running the statement; its colours_ stays
    // empty to match.
    if (where.matchesNothing)
        return list;

    // The name is joined with the database dialect's own concatenation. coalesce keeps a missing
    // name or surname from making the whole name null.
    const QString nombre = Dialect(db).concat({QStringLiteral("coalesce(clt.clt_nombres, '')"), QStringLiteral("' '"),
                                               QStringLiteral("coalesce(clt.clt_apellidos, '')")});
    const QString sql = QStringLiteral(
        "select prf.codigo_compania, prf.codigo_localidad, prf.codigo_projecto, prf.codigo_fase,"
        " prf.codigo_status_fase, prf.fecha_inicio_estimada, prf.fecha_fin_estimada, prf.hora_inicio_estimada,"
        " prf.hora_fin_estimada, prf.fecha_inicio, prf.hora_inicio, prf.hora_fin,"
        " pry.descripcion descripcion_proyecto, pry.codigo_cliente, pry.email, %1 nombre_cliente,"
        " fas.descripcion descripcion_fase, fas.facturable, fas.ind_requiere_material,"
        " sfa.descripcion descripcion_status_fase, rec.descripcion descripcion_recurso"
        " from projecto_fase prf"
        " join projecto pry on pry.codigo_compania = prf.codigo_compania"
        " and pry.codigo_localidad = prf.codigo_localidad and pry.codigo_proyecto = prf.codigo_projecto"
        " join clientes clt on clt.cia_codigo = pry.codigo_compania and clt.clt_codigo = pry.codigo_cliente"
        " join fase fas on fas.codigo_compania = prf.codigo_compania and fas.codigo_fase = prf.codigo_fase"
        " join status_fase sfa on sfa.codigo_compania = prf.codigo_compania"
        " and sfa.codigo_status_fase = prf.codigo_status_fase"
        " join recurso rec on rec.codigo_compania = prf.codigo_compania and rec.codigo_recurso = prf.codigo_recurso")
                              .arg(nombre)
        + where.sql
        + QStringLiteral(" order by prf.codigo_compania, prf.fecha_inicio_estimada, prf.codigo_projecto,"
                         " prf.hora_inicio_estimada");
    readAllRows(db, sql, where.values, list.rows_);
    // One zero per row marks every colour as not yet worked out.
    list.colours_.assign(size_t(list.size()), 0);
    return list;
}

QVector<PhaseBoardRow> searchPhaseBoard(const QSqlDatabase &db, const PhaseBoardCriteria &criteria)
{
    return listPhaseBoard(db, criteria).toVector();
}

int PhaseBoardList::integer(int column, int row) const
{
    return rows_.value(row, column).toInt();
}

QString PhaseBoardList::text(int column, int row) const
{
    return rows_.value(row, column).toString();
}

QDate PhaseBoardList::date(int column, int row) const
{
    return rows_.value(row, column).toDate();
}

// Builds a fresh value from the stored columns on each call, so changing the returned row changes
// nothing in the list until replace writes it back.
PhaseBoardRow PhaseBoardList::at(int row) const
{
    PhaseBoardRow r;
    r.cia = text(Cia, row);
    r.loc = text(Loc, row);
    r.proyecto = integer(Proyecto, row);
    r.fase = integer(Fase, row);
    r.status = integer(Status, row);
    r.fechaInicioEstimada = date(FechaInicioEstimada, row);
    r.fechaFinEstimada = date(FechaFinEstimada, row);
    r.horaInicioEstimada = text(HoraInicioEstimada, row);
    r.horaFinEstimada = text(HoraFinEstimada, row);
    r.fechaInicio = date(FechaInicio, row);
    r.horaInicio = text(HoraInicio, row);
    r.horaFin = text(HoraFin, row);
    r.descripcionProyecto = text(DescripcionProyecto, row);
    r.codigoCliente = text(CodigoCliente, row);
    r.email = text(Email, row);
    r.nombreCliente = text(NombreCliente, row);
    r.descripcionFase = text(DescripcionFase, row);
    r.facturable = isYes(text(Facturable, row));
    r.requiereMaterial = isYes(text(RequiereMaterial, row));
    r.descripcionStatus = text(DescripcionStatus, row);
    r.descripcionRecurso = text(DescripcionRecurso, row);
    return r;
}

void PhaseBoardList::replace(int row, const PhaseBoardRow &r)
{
    // Worked out and cached before the row is overwritten, so the colour stays the one the search
    // gave the phase even though its status or times change.
    colour(row); // as the search found it
    const auto flag = [](bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); };
    const auto day = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // Values go in Column order. The flags go back as "S"/"N" so that isYes reads them as before,
    // and an invalid date is stored empty.
    rows_.setRow(row, {r.cia, r.loc, r.proyecto, r.fase, r.status, day(r.fechaInicioEstimada),
                       day(r.fechaFinEstimada), r.horaInicioEstimada, r.horaFinEstimada, day(r.fechaInicio),
                       r.horaInicio, r.horaFin, r.descripcionProyecto, r.codigoCliente, r.email, r.nombreCliente,
                       r.descripcionFase, flag(r.facturable), flag(r.requiereMaterial), r.descripcionStatus,
                       r.descripcionRecurso});
}

void PhaseBoardList::removeAt(int row)
{
    // The row below keeps the colour its predecessor gave it.
    if (row + 1 < size())
        colour(row + 1);
    rows_.removeRow(row);
    colours_.erase(colours_.begin() + row);
}

QVector<PhaseBoardRow> PhaseBoardList::toVector() const
{
    QVector<PhaseBoardRow> rows;
    rows.reserve(size());
    for (int r = 0; r < size(); ++r)
        rows.append(at(r));
    return rows;
}

QString PhaseBoardList::cell(int column, int row) const
{
    const QString shortDate = QStringLiteral("dd/MM/yy");
    // Columns 0 to 8 are the visible ones and 9 to 16 the hidden ones; any other number gives an
    // empty text.
    switch (column) {
    case 0:
        return date(FechaInicioEstimada, row).toString(shortDate);
    case 1:
        return date(FechaFinEstimada, row).toString(shortDate);
    case 2:
        return text(HoraInicioEstimada, row);
    case 3:
        return text(HoraFinEstimada, row);
    case 4:
        return text(Proyecto, row) + QStringLiteral(":  ") + text(DescripcionProyecto, row);
    case 5:
        return text(DescripcionFase, row);
    case 6:
        return text(DescripcionRecurso, row);
    case 7:
        return text(DescripcionStatus, row);
    case 8:
        return text(NombreCliente, row);
    case 9:
        return QString::number(integer(Proyecto, row));
    case 10:
        return QString::number(integer(Status, row));
    case 11:
        return QString::number(integer(Fase, row));
    case 12:
        return dateText(date(FechaInicio, row));
    case 13:
        return text(HoraInicio, row);
    case 14:
        // The stored flag is normalised, so any value other than "S" shows as "N".
        return isYes(text(Facturable, row)) ? QStringLiteral("S") : QStringLiteral("N");
    case 15:
        return text(CodigoCliente, row);
    case 16:
        return text(Email, row);
    default:
        return {};
    }
}

bool PhaseBoardList::requiresMaterial(int row) const
{
    return isYes(text(RequiereMaterial, row));
}

PhaseColour PhaseBoardList::colour(int row) const
{
    // A cached entry holds colour + 1, so 0 means not yet worked out; a cached Lime is stored as 1
    // and returned as Lime.
    if (const quint8 known = colours_[size_t(row)])
        return PhaseColour(known - 1);
    // chainsNext is given the previous row's index and refuses it below 1, so rows 0 and 1 are
    // never chained. Row 2 is chained when row 1 has the same project (and, on the monitor, row 1
    // is not finished).
    const bool chained = row >= 1
                         && chainsNext(row - 1, integer(Proyecto, row - 1), integer(Status, row - 1),
                                       integer(Proyecto, row), rule_);
    const PhasePlan plan{date(FechaInicioEstimada, row), date(FechaFinEstimada, row), text(HoraInicioEstimada, row),
                         text(HoraFinEstimada, row),     integer(Status, row),       chained};
    const PhaseColour colour = phaseColour(plan, now_, rule_);
    colours_[size_t(row)] = quint8(int(colour) + 1);
    return colour;
}

void PhaseBoardList::setColour(int row, PhaseColour colour)
{
    // Overrides the cache, so later calls to colour return this colour instead of working it out.
    colours_[size_t(row)] = quint8(int(colour) + 1);
}

int PhaseBoardList::barcodeRow(const QString &scanned) const
{
    if (scanned.trimmed().isEmpty())
        return -1;
    // When several rows match, list order decides: the first in company, planned date, project and
    // hour order is returned.
    for (int r = 0; r < size(); ++r)
        if (isScannedPhase(integer(Proyecto, r), integer(Fase, r), integer(Status, r), scanned))
            return r;
    return -1;
}

int barcodeRow(const QVector<PhaseBoardRow> &rows, const QString &scanned)
{
    if (scanned.trimmed().isEmpty())
        return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (isScannedPhase(rows[i].proyecto, rows[i].fase, rows[i].status, scanned))
            return i;
    return -1;
}
