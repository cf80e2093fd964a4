#pragma once

#include "data/datamodulo.h"
#include "data/window_lookups.h"
#include "platform/db/dataset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <utility>

// A column of a master-data grid. A lookup column shows, for the value of its
// field, `campoLista` of the row of the list whose `claveLista` holds that
// value; choosing a row of the list stores its key in the field.
struct ColumnaMaestro
{
    ColumnaMaestro(const QString &campo, const QString &titulo, int ancho = 0, Qt::Alignment alineacion = {})
        : campo(campo), titulo(titulo), ancho(ancho), alineacion(alineacion)
    {
    }

    QString campo;
    QString titulo;
    int ancho;                // pixels; the grid's own when 0
    Qt::Alignment alineacion; // the grid's own when empty
    std::optional<LookupList> lista;
    QString claveLista;
    QString campoLista;
    QStringList valores; // the only values a flag holds

    // An 'S'/'N' flag, centred and chosen from its two values.
    static ColumnaMaestro bandera(const QString &campo, const QString &titulo)
    {
        ColumnaMaestro c = centrada(campo, titulo);
        c.valores = QStringList{QStringLiteral("S"), QStringLiteral("N")};
        return c;
    }
    static ColumnaMaestro centrada(const QString &campo, const QString &titulo)
    {
        return {campo, titulo, 0, Qt::AlignHCenter};
    }
    static ColumnaMaestro derecha(const QString &campo, const QString &titulo)
    {
        return {campo, titulo, 0, Qt::AlignRight};
    }
    static ColumnaMaestro busqueda(const QString &campo, const QString &titulo, LookupList lista,
                                   const QString &claveLista, const QString &campoLista, int ancho = 200)
    {
        ColumnaMaestro c(campo, titulo, ancho);
        c.lista = lista;
        c.claveLista = claveLista;
        c.campoLista = campoLista;
        return c;
    }
};

// One master table of the company and how its editor shows it.
struct ConfigMaestro
{
    QString clase;  // the window's class name, as the menu opens it
    QString titulo; // the window's caption
    QString tabla;
    QString campoCodigo;
    QList<ColumnaMaestro> columnas;
    // Values of a new row besides the company and estado 'A'.
    QList<std::pair<QString, QVariant>> valoresIniciales;
    // When not empty, no row may be deleted and this is the refusal.
    QString negativaBorrado;
    // Enter moves to the next cell (otherwise the grid keeps Enter).
    bool enterComoTab = false;
    // Fields besides the code that hold no negative value (a cost).
    QStringList sinNegativos;
};

// The refusal of a negative value in a field that holds none, naming the
// field as its grid heading does.
QString negativoNoPermitido(const QString &titulo);

// The eight master tables, in menu order.
const QList<ConfigMaestro> &configuracionesMaestros();
// The configuration of a window class; throws std::out_of_range for a class
// that is none of the eight.
const ConfigMaestro &configuracionMaestro(const QString &clase);

// A column of another table that holds the codes of a master table, and
// what the user calls the rows of that table.
struct ReferenciaMaestro
{
    QString tablaMaestra;
    QString tabla;
    QString columna;
    QString uso; // "Recursos", "Fases de Projectos"...
};

// Every place that holds a master code, master table by master table.
const QList<ReferenciaMaestro> &referenciasMaestros();

// Where rows of the company still hold the code of a row of the master table:
// the user's names of those tables, empty when no row does.
QStringList usosDelCodigo(const QSqlDatabase &db, const QString &tablaMaestra, const QVariant &ciaCodigo,
                          const QVariant &codigo);

// Refuses deleting a row of the master table, or changing its code, while
// rows of its company still hold the code: they would point at nothing. The
// dataset's key is the company column and `campoCodigo`. Installed before
// any delete hook that writes, so that nothing is written when it refuses.
void protegeCodigoEnUso(Dataset &tabla, const QString &tablaMaestra, const QString &campoCodigo);

// The rows of one master table that belong to a company, as its editor keeps
// them: read ordered by code, written back to the table by company and code.
// A new row carries the company, estado 'A' and the table's own defaults;
// deleting is refused where the table says so, before anything is deleted.
// Each post and each delete is a statement of its own.
class TablaMaestra : public QObject
{
    Q_OBJECT
public:
    TablaMaestra(const ConfigMaestro &config, const QSqlDatabase &db, const QString &ciaCodigo,
                 QObject *parent = nullptr);

    const ConfigMaestro &config() const { return config_; }
    Dataset &tabla() { return table_; }
    WindowLookups &listas() { return lists_; }

    // Opens the lookup lists of the columns, then the table.
    void abre();
    // Posts a pending edit (a refusal leaves it pending), then closes.
    void cierra();

private:
    const ConfigMaestro &config_;
    QString company_;
    Dataset table_;
    WindowLookups lists_;
};
