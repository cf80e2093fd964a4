#pragma once

#include "platform/db/dataset.h"

#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>
#include <optional>

// The start-up could not reach a usable database: the messages to show, in
// order, before the program ends.
class StartupAborted : public std::exception
{
public:
    explicit StartupAborted(QStringList messages) : messages_(std::move(messages)) {}
    const QStringList &messages() const { return messages_; }
    const char *what() const noexcept override { return "start-up aborted"; }

private:
    QStringList messages_;
};

// The shared lists that windows show in their lookup columns and combos.
// Each window opens its own copy, so closing one window never empties a list
// that another still shows.
enum class LookupList {
    TiposRecursos,
    Recursos,
    Fases,
    Actividades,
    OtrosCostosGastos,
    TiposProyectos,
    StatusFases,
    StatusProjectos,
    StatusServicios,
    TiposCrm,
    StatusCrm,
    Projectos,
    Clientes,
    Articulos,
    Servicios,
    Materiales,
    Almacenes,
    Monedas,
    UnidadesMedida,
    TiposDocumentos,
};

QString lookupSql(LookupList list);

// The list a dataset opened by openLookup() lists; none for another dataset.
std::optional<LookupList> lookupListOf(const QObject *dataset);

// The data module: the one database connection and the three session lists
// (companies, locations, inventory types) whose current rows are the session
// company, location and inventory type.
class TFDataModulo : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "puntoventa";

    explicit TFDataModulo(QObject *parent = nullptr);
    ~TFDataModulo() override;

    // Reads the configuration files, connects and opens the session lists.
    // Throws StartupAborted when the program cannot go on.
    void DataModuleCreate();

    QSqlDatabase puntoventa() const;

    Dataset &qry_companias() { return *companias_; }
    Dataset &qryLocalidades() { return *localidades_; }
    Dataset &qry_tipos_inventario() { return *tiposInventario_; }

    // Only the company `cia` in the company list; only the location `loc`, of
    // the company `cia` when one is given, in the location list. Codes compare
    // as the suite's fixed-width columns compare them.
    void filtraCompania(const QString &cia);
    void filtraLocalidad(const QString &cia, const QString &loc);
    // Only the locations of the company `cia` in the location list.
    void filtraLocalidadesDe(const QString &cia);

    // The location access check: throws the refusal when a user is logged in
    // and has no access to the location of the session company. An access
    // granted is asked once per session: start-up meets the same location
    // several times.
    void checkLocationAccess(const QString &locCodigo) const;
    // Locations of the session company by code; its row change runs the
    // access check.
    std::unique_ptr<Dataset> qryLocalidad(const QString &locCodigo, QObject *parent = nullptr);

    // A new lookup list, opened for the session company and inventory type.
    std::unique_ptr<Dataset> openLookup(LookupList list, QObject *parent = nullptr) const;
    // The dataset made to read that list (its select and parameters), not opened.
    void prepareLookup(Dataset &dataset, LookupList list) const;

    // The pending invoices of the client that TieneFacturasPendientes asked
    // for last, left open for the frame that shows them; null before.
    Dataset *qryFacturasPendientesCliente() const { return facturasPendientes_.get(); }
    Dataset &guardaFacturasPendientes(std::unique_ptr<Dataset> facturas);

    // Row-change handlers of the session lists.
    void qry_companiasAfterScroll();
    void qryLocalidadesAfterScroll();
    void qry_tipos_inventarioAfterScroll();

    static TFDataModulo *instance();

private:
    void connect();
    void readDefaults();
    void openSessionLists();

    std::unique_ptr<Dataset> companias_;
    std::unique_ptr<Dataset> localidades_;
    std::unique_ptr<Dataset> tiposInventario_;
    std::unique_ptr<Dataset> facturasPendientes_;
    mutable QSet<QString> locationsGranted_; // company, user and location
};

// The process-wide data module; exists from start-up until the end.
TFDataModulo &FDataModulo();

// The first line of a text file, without its line end; empty when unreadable.
// *ok tells whether the file could be read.
QString firstLineOf(const QString &path, bool *ok = nullptr);
