#include "board/phase_board.h"

#include "data/hours_text.h"
#include "projects/project_status.h"

#include "platform/db/sqlrun.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {

// The number a code box holds; nothing when it holds no whole number that
// the integer code columns can hold.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

struct Conditions
{
    QString sql;
    QVariantList values;
    bool matchesNothing = false;

    void add(const QString &condition, const QVariant &value)
    {
        sql += condition;
        values << value;
    }
    void addNumber(const QString &condition, const QString &box)
    {
        if (box.trimmed().isEmpty())
            return;
        const std::optional<int> number = wholeNumber(box);
        if (!number)
            matchesNothing = true;
        else
            add(condition, *number);
    }
};

} // namespace

QString PhaseBoardRow::proyectoTexto() const
{
    return QString::number(proyecto) + QStringLiteral(":  ") + descripcionProyecto;
}

QStringList boardCells(const PhaseBoardRow &r)
{
    const QString shortDate = QStringLiteral("dd/MM/yy");
    return {r.fechaInicioEstimada.toString(shortDate),
            r.fechaFinEstimada.toString(shortDate),
            r.horaInicioEstimada,
            r.horaFinEstimada,
            r.proyectoTexto(),
            r.descripcionFase,
            r.descripcionRecurso,
            r.descripcionStatus,
            r.nombreCliente,
            QString::number(r.proyecto),
            QString::number(r.status),
            QString::number(r.fase),
            dateText(r.fechaInicio),
            r.horaInicio,
            r.facturable ? QStringLiteral("S") : QStringLiteral("N"),
            r.codigoCliente,
            r.email};
}

QVector<PhaseBoardRow> searchPhaseBoard(const QSqlDatabase &db, const PhaseBoardCriteria &c)
{
    Conditions where;
    where.add(QStringLiteral(" where prf.codigo_compania = ?"), c.cia);
    if (!c.loc.trimmed().isEmpty())
        where.add(QStringLiteral(" and prf.codigo_localidad = ?"), c.loc);
    where.addNumber(QStringLiteral(" and prf.codigo_projecto = ?"), c.proyecto);
    where.addNumber(QStringLiteral(" and prf.codigo_status_fase = ?"), c.status);
    if (c.desde.isValid())
        where.add(QStringLiteral(" and prf.fecha_inicio_estimada >= ?"), c.desde);
    if (c.hasta.isValid())
        where.add(QStringLiteral(" and prf.fecha_inicio_estimada <= ?"), c.hasta);
    if (!c.incluirCerradas)
        where.sql += QStringLiteral(" and prf.codigo_status_fase <> 4");
    where.sql += QStringLiteral(" and prf.codigo_status_fase <> 5");
    if (c.combinarFaseRecurso) {
        if (c.fase.trimmed().isEmpty())
            throw MissingCriterion(QStringLiteral("Debe especificar una Fase."), QStringLiteral("fase"));
        if (c.recurso.trimmed().isEmpty())
            throw MissingCriterion(QStringLiteral("Debe especificar un recurso."), QStringLiteral("recurso"));
        const std::optional<int> fase = wholeNumber(c.fase);
        const std::optional<int> recurso = wholeNumber(c.recurso);
        if (fase && recurso) {
            where.sql += QStringLiteral(" and (prf.codigo_fase = ? or prf.codigo_recurso = ?)");
            where.values << *fase << *recurso;
        } else if (fase || recurso) {
            where.add(fase ? QStringLiteral(" and prf.codigo_fase = ?") : QStringLiteral(" and prf.codigo_recurso = ?"),
                      fase ? *fase : *recurso);
        } else {
            where.matchesNothing = true;
        }
    } else {
        where.addNumber(QStringLiteral(" and prf.codigo_fase = ?"), c.fase);
        where.addNumber(QStringLiteral(" and prf.codigo_recurso = ?"), c.recurso);
    }
    if (c.soloAbiertas)
        where.add(QStringLiteral(" and prf.codigo_status_fase < ?"), PhaseStatus::Terminada);
    if (!c.cliente.trimmed().isEmpty())
        where.add(QStringLiteral(" and pry.codigo_cliente = ?"), c.cliente);
    if (where.matchesNothing)
        return {};

    const QString sql = QStringLiteral(
        "select prf.codigo_compania, prf.codigo_localidad, prf.codigo_projecto, prf.codigo_fase,"
        " prf.codigo_status_fase, prf.fecha_inicio_estimada, prf.fecha_fin_estimada, prf.hora_inicio_estimada,"
        " prf.hora_fin_estimada, prf.fecha_inicio, prf.hora_inicio, prf.hora_fin,"
        " pry.descripcion, pry.codigo_cliente, pry.email, clt.clt_nombres, clt.clt_apellidos,"
        " fas.descripcion, fas.facturable, fas.ind_requiere_material, sfa.descripcion, rec.descripcion"
        " from projecto_fase prf"
        " join projecto pry on pry.codigo_compania = prf.codigo_compania"
        " and pry.codigo_localidad = prf.codigo_localidad and pry.codigo_proyecto = prf.codigo_projecto"
        " join clientes clt on clt.cia_codigo = pry.codigo_compania and clt.clt_codigo = pry.codigo_cliente"
        " join fase fas on fas.codigo_compania = prf.codigo_compania and fas.codigo_fase = prf.codigo_fase"
        " join status_fase sfa on sfa.codigo_compania = prf.codigo_compania"
        " and sfa.codigo_status_fase = prf.codigo_status_fase"
        " join recurso rec on rec.codigo_compania = prf.codigo_compania and rec.codigo_recurso = prf.codigo_recurso")
        + where.sql
        + QStringLiteral(" order by prf.codigo_compania, prf.fecha_inicio_estimada, prf.codigo_projecto,"
                         " prf.hora_inicio_estimada");

    QSqlQuery q = execBound(db, sql, where.values);
    QVector<PhaseBoardRow> rows;
    while (q.next()) {
        PhaseBoardRow r;
        int i = 0;
        r.cia = q.value(i++).toString();
        r.loc = q.value(i++).toString();
        r.proyecto = q.value(i++).toInt();
        r.fase = q.value(i++).toInt();
        r.status = q.value(i++).toInt();
        r.fechaInicioEstimada = q.value(i++).toDate();
        r.fechaFinEstimada = q.value(i++).toDate();
        r.horaInicioEstimada = q.value(i++).toString();
        r.horaFinEstimada = q.value(i++).toString();
        r.fechaInicio = q.value(i++).toDate();
        r.horaInicio = q.value(i++).toString();
        r.horaFin = q.value(i++).toString();
        r.descripcionProyecto = q.value(i++).toString();
        r.codigoCliente = q.value(i++).toString();
        r.email = q.value(i++).toString();
        const QString nombres = q.value(i++).toString();
        r.nombreCliente = nombres + u' ' + q.value(i++).toString();
        r.descripcionFase = q.value(i++).toString();
        r.facturable = q.value(i++).toString().trimmed() == u"S";
        r.requiereMaterial = q.value(i++).toString().trimmed() == u"S";
        r.descripcionStatus = q.value(i++).toString();
        r.descripcionRecurso = q.value(i++).toString();
        rows.append(r);
    }
    return rows;
}

int barcodeRow(const QVector<PhaseBoardRow> &rows, const QString &scanned)
{
    if (scanned.trimmed().isEmpty())
        return -1;
    for (int i = 0; i < rows.size(); ++i) {
        const PhaseBoardRow &r = rows[i];
        if (QString::number(r.proyecto) == scanned && r.fase == 8 && r.status < PhaseStatus::Terminada)
            return i;
    }
    return -1;
}
