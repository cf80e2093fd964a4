/*
 * Start-up runs in order: DataModuleCreate clears the session defaults, connect() opens the
 * "puntoventa" connection from the first line of the connection file or else from a data link
 * file, readDefaults() reads default.txt, and openSessionLists() opens the company, location and
 * inventory-type lists. The after-scroll handlers of those lists copy the current row into the
 * session. The company handler also narrows the location list to that company, so a company change
 * reaches the locations. Location access is looked up in usuarios_localidades, and each grant is
 * remembered per company, user and location. Lookup datasets get their select from lookupSql and
 * carry a property that lookupListOf reads back.
 */
#include "datamodulo.h"

#include "schema.h"
#include "session.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Set by the most recent constructor and read by instance() and FDataModulo(). The destructor
// clears it only while it still points at that object.
TFDataModulo *current = nullptr;

const QString NoInstallation =
    QStringLiteral("Antes de continuar, debe completar el proceso de instalación del sistema.");
const QString ConnectionFailed = QStringLiteral("Error de conexion a la base de datos.");
const QString NoLocationAccess =
    QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique.");

// What a program started before its installation tells the user to run: the
// installer beside it when it is there.
QString installCommandHint()
{
    const QString name = QStringLiteral("control-operaciones-instalar");
    // The installer is named with its full path when an executable of that name sits in the
    // program's own folder. Otherwise only the bare name is shown.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    return QStringLiteral("Para instalarlo ejecute en una terminal:\n\n%1 --demo\n\n"
                          "(la compañía de demostración en SQLite; --sqlite ARCHIVO o --postgres CONEXION "
                          "para otra base de datos, --help para ver todas las opciones).")
        .arg(QFileInfo(beside).isExecutable() ? beside : name);
}

// Lines of a small text file as Windows programs write them: CRLF or LF.
QStringList linesOf(const QString &path, bool *ok)
{
    QFile file(path);
    // An empty path, as returned when no file was found, counts the same as a file that cannot be
    // opened: *ok is false and there are no lines.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // '\n' is chopped before '\r', so "abc\r\n" gives "abc". A '\r' left at the end of a last
        // line without '\n' is dropped as well.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromUtf8(line);
    }
    return lines;
}

// Codes compared as the suite's fixed-width columns compare them.
bool sameCode(const QVariant &column, const QString &code)
{
    // Both sides are trimmed, so "01  " matches "01". Case is still compared as written.
    return column.toString().trimmed() == code.trimmed();
}

} // namespace

QString firstLineOf(const QString &path, bool *ok)
{
    const QStringList lines = linesOf(path, ok);
    // An empty but readable file gives empty text with *ok true.
    return lines.isEmpty() ? QString() : lines.first();
}

QString lookupSql(LookupList list)
{
    // Every select binds :codigo_compania except Monedas and UnidadesMedida, which read whole
    // tables. Servicios and Materiales also bind :codigo_tipo_inventario.
    switch (list) {
    case LookupList::TiposRecursos:
        return QStringLiteral("select * from tipo_recurso where codigo_compania = :codigo_compania");
    case LookupList::Recursos:
        return QStringLiteral("select * from recurso where codigo_compania = :codigo_compania"
                              " and disponible = 'S' order by descripcion");
    case LookupList::Fases:
        return QStringLiteral("select * from fase where codigo_compania = :codigo_compania");
    case LookupList::Actividades:
        return QStringLiteral("select * from actividad where codigo_compania = :codigo_compania");
    case LookupList::OtrosCostosGastos:
        return QStringLiteral("select * from otro_costo_gasto where codigo_compania = :codigo_compania");
    case LookupList::TiposProyectos:
        return QStringLiteral("select * from tipo_projecto where codigo_compania = :codigo_compania");
    case LookupList::StatusFases:
        return QStringLiteral("select * from status_fase where codigo_compania = :codigo_compania");
    case LookupList::StatusProjectos:
        return QStringLiteral("select * from status_projecto where codigo_compania = :codigo_compania");
    case LookupList::StatusServicios:
        return QStringLiteral("select * from status_servicio where codigo_compania = :codigo_compania");
    case LookupList::TiposCrm:
        return QStringLiteral("select * from tipo_crm where codigo_compania = :codigo_compania");
    case LookupList::StatusCrm:
        return QStringLiteral("select * from status_crm where codigo_compania = :codigo_compania");
    case LookupList::Projectos:
        return QStringLiteral("select * from projecto where codigo_compania = :codigo_compania"
                              " order by descripcion");
    case LookupList::Clientes:
        return QStringLiteral("select * from clientes where cia_codigo = :codigo_compania"
                              " and clt_estado = 'A' order by clt_nombres");
    case LookupList::Articulos:
        return QStringLiteral("select * from articulos where cia_codigo = :codigo_compania"
                              " order by art_descripcion");
    case LookupList::Servicios:
    case LookupList::Materiales:
        // Services and materials share one query and differ only in the sublinea flag: 'S' for
        // Servicios, 'M' for Materiales. Both take only active articles of the session inventory
        // type.
        return QStringLiteral(
                   "select a.* from articulos a"
                   " join sublineas s on s.cia_codigo = a.cia_codigo and s.lin_codigo = a.lin_codigo"
                   " and s.sbl_codigo = a.sbl_codigo"
                   " join lineas l on l.cia_codigo = a.cia_codigo and l.lin_codigo = a.lin_codigo"
                   " where a.cia_codigo = :codigo_compania and a.tpi_codigo = :codigo_tipo_inventario"
                   " and a.art_estado = 'A' and s.sbl_ind_material_servicio = '%1'"
                   " order by a.cia_codigo, a.art_descripcion")
            .arg(list == LookupList::Servicios ? QStringLiteral("S") : QStringLiteral("M"));
    case LookupList::Almacenes:
        return QStringLiteral("select * from almacenes where cia_codigo = :codigo_compania");
    case LookupList::Monedas:
        return QStringLiteral("select * from monedas");
    case LookupList::UnidadesMedida:
        return QStringLiteral("select * from unidades_medidas");
    case LookupList::TiposDocumentos:
        return QStringLiteral("select * from tipos_documentos where cia_codigo = :codigo_compania");
    }
    // Reached only for a value outside the enum, and gives an empty select.
    return {};
}

TFDataModulo::TFDataModulo(QObject *parent) : QObject(parent)
{
    current = this;
    // The boxes and cells of every window read the company's hours as hours.
    Schema::describeHourColumns();
}

TFDataModulo::~TFDataModulo()
{
    // The four datasets are released before the connection is closed and removed, so none of them
    // is left on a connection that removeDatabase is dropping.
    companias_.reset();
    localidades_.reset();
    tiposInventario_.reset();
    facturasPendientes_.reset();
    if (current == this)
        current = nullptr;
    if (QSqlDatabase::contains(QString::fromLatin1(ConnectionName))) {
        // Passing false fetches the registered handle without trying to open it again just to
        // close it.
        QSqlDatabase::database(QString::fromLatin1(ConnectionName), false).close();
        QSqlDatabase::removeDatabase(QString::fromLatin1(ConnectionName));
    }
}

TFDataModulo *TFDataModulo::instance()
{
    return current;
}

TFDataModulo &FDataModulo()
{
    Q_ASSERT(current);
    return *current;
}

QSqlDatabase TFDataModulo::puntoventa() const
{
    return QSqlDatabase::database(QString::fromLatin1(ConnectionName), false);
}

void TFDataModulo::DataModuleCreate()
{
    // The defaults are cleared first, so a missing or "0" default.txt leaves none from an earlier
    // run. A StartupAborted thrown by connect() ends the call before any list is opened.
    locationsGranted_.clear();
    Session &s = session();
    s.CiaDefecto.clear();
    s.LocDefecto.clear();
    s.TpiDefecto.clear();
    s.UsrDefecto.clear();

    connect();
    readDefaults();
    s.ListaOpcionesMenu.clear();
    openSessionLists();
}

void TFDataModulo::connect()
{
    const QString name = QString::fromLatin1(ConnectionName);
    const QString connectionFile = Paths::firstExisting(QStringLiteral("vazuzod.txt"),
                                                        QStringLiteral("vazidozo.txt"));
    // Without a connection file the installation never ran: the user gets the message plus the
    // command that installs.
    if (connectionFile.isEmpty())
        throw StartupAborted({NoInstallation, installCommandHint()});

    QString provider;
    bool readable = false;
    const QString connectionString = firstLineOf(connectionFile, &readable);
    // An unreadable file or a failed open falls through to the data link file without showing
    // anything. The provider that opened decides the session's SQL dialect.
    if (readable && openDatabase(name, connectionString, nullptr, &provider)) {
        session().TipoBaseDatos = dialectForProvider(provider);
        return;
    }

    // The first failure is silent; the data link file is the fallback.
    const QString udl = Paths::firstExisting(QStringLiteral("vazuzod.udl"),
                                             QStringLiteral("vazidozo.udl"));
    // The data link file is passed as a "FILE NAME=" entry of a connection string.
    const QString fallback = udl.isEmpty() ? QString() : QStringLiteral("FILE NAME=") + udl;
    QString error;
    if (!fallback.isEmpty() && openDatabase(name, fallback, &error, &provider)) {
        session().TipoBaseDatos = dialectForProvider(provider);
        return;
    }
    // No data link file: there is no string tried to show, and no blank box.
    if (fallback.isEmpty())
        throw StartupAborted({ConnectionFailed});
    // The tried string goes first with its password masked, then the failure message.
    throw StartupAborted({maskPassword(fallback), ConnectionFailed});
}

void TFDataModulo::readDefaults()
{
    const QString path = Paths::firstExisting(QStringLiteral("default.txt"), QStringLiteral("default.txt"));
    bool ok = false;
    QStringList lines = linesOf(path, &ok);
    // The first line is a switch: "0", an empty file or an unreadable file keeps no defaults.
    // Lines two to five are company, location, inventory type and user. A short file is padded
    // with empty text, so "1\n01" sets only CiaDefecto to "01".
    if (!ok || lines.isEmpty() || lines.first() == u"0")
        return;
    while (lines.size() < 5)
        lines << QString();
    Session &s = session();
    s.CiaDefecto = lines[1];
    s.LocDefecto = lines[2];
    s.TpiDefecto = lines[3];
    s.UsrDefecto = lines[4];
}

void TFDataModulo::openSessionLists()
{
    const QSqlDatabase db = puntoventa();
    const Session &s = session();

    companias_ = std::make_unique<Dataset>(db, QStringLiteral("select * from companias"));
    localidades_ = std::make_unique<Dataset>(db, QStringLiteral("select * from localidades"));
    tiposInventario_ = std::make_unique<Dataset>(
        db, QStringLiteral("select * from tipos_inventario where cia_codigo = :cia_codigo"));

    // The handlers are attached before any list opens, so the row changes made by opening and
    // filtering reach the session.
    companias_->onAfterScroll([this](Dataset &) { qry_companiasAfterScroll(); });
    localidades_->onAfterScroll([this](Dataset &) { qryLocalidadesAfterScroll(); });
    tiposInventario_->onAfterScroll([this](Dataset &) { qry_tipos_inventarioAfterScroll(); });

    // Companies open first. Their handler sets CiaCodigo, which the inventory-type parameter set
    // below depends on.
    companias_->open();
    const QString ciaDefecto = s.CiaDefecto;
    if (!ciaDefecto.trimmed().isEmpty())
        filtraCompania(ciaDefecto);

    localidades_->open();
    if (!s.LocDefecto.trimmed().isEmpty())
        filtraLocalidad(ciaDefecto, s.LocDefecto);


    // The list is closed and reopened so that the query runs with the session company chosen
    // above.
    tiposInventario_->close();
    tiposInventario_->setParam(QStringLiteral("cia_codigo"), s.CiaCodigo);
    tiposInventario_->open();
    const QString tpiDefecto = s.TpiDefecto;
    if (!tpiDefecto.trimmed().isEmpty()) {
        // This follows filtraLocalidad's rule: the company is compared only when a default company
        // was given.
        const bool withCompany = !ciaDefecto.trimmed().isEmpty();
        tiposInventario_->filterBy([=](const RowView &row) {
            return (!withCompany || sameCode(row.value(QStringLiteral("cia_codigo")), ciaDefecto))
                   && sameCode(row.value(QStringLiteral("tpi_codigo")), tpiDefecto);
        });
    }
}

void TFDataModulo::filtraCompania(const QString &cia)
{
    companias_->filterBy(
        [cia](const RowView &row) { return sameCode(row.value(QStringLiteral("cia_codigo")), cia); });
}

void TFDataModulo::filtraLocalidad(const QString &cia, const QString &loc)
{
    const bool withCompany = !cia.trimmed().isEmpty();
    localidades_->filterBy([=](const RowView &row) {
        return (!withCompany || sameCode(row.value(QStringLiteral("cia_codigo")), cia))
               && sameCode(row.value(QStringLiteral("loc_codigo")), loc);
    });
}

void TFDataModulo::qry_companiasAfterScroll()
{
    Session &s = session();
    const Dataset &c = *companias_;
    // With no current row, because the list is empty or filtered to nothing, every session field
    // is cleared and CiaItbis becomes 0.
    const bool any = c.currentIndex() >= 0;
    s.CiaCodigo = any ? c.text(QStringLiteral("cia_codigo")) : QString();
    s.CiaSecuenciaClt = any ? c.text(QStringLiteral("cia_secuencia_clt")) : QString();
    s.CiaItbis = any ? c.number(QStringLiteral("cia_itbis")) : 0.0;
    s.CiaDescripcion = any ? c.text(QStringLiteral("cia_descripcion")) : QString();
    s.MonCodigo = any ? c.text(QStringLiteral("mon_codigo")) : QString();

    // The location list then holds only the new company's locations.
    filtraLocalidadesDe(s.CiaCodigo);
}

void TFDataModulo::filtraLocalidadesDe(const QString &cia)
{
    localidades_->filterBy(
        [cia](const RowView &row) { return sameCode(row.value(QStringLiteral("cia_codigo")), cia); });
}

void TFDataModulo::qryLocalidadesAfterScroll()
{
    Session &s = session();
    const Dataset &l = *localidades_;
    const bool any = l.currentIndex() >= 0;
    s.LocCodigo = any ? l.text(QStringLiteral("loc_codigo")) : QString();
    // Only an exact "S" sets the flag; other text, including "s", does not.
    s.LocIndNcf = any && l.text(QStringLiteral("loc_ind_ncf")) == u"S";
    // The check can throw UserError out of this row change.
    checkLocationAccess(s.LocCodigo);
}

void TFDataModulo::qry_tipos_inventarioAfterScroll()
{
    const Dataset &t = *tiposInventario_;
    session().TpiCodigo = t.currentIndex() >= 0 ? t.text(QStringLiteral("tpi_codigo")) : QString();
}

void TFDataModulo::checkLocationAccess(const QString &locCodigo) const
{
    const Session &s = session();
    // Without a logged-in user, as before login, every location passes.
    if (!s.hasUser())
        return;
    // The three codes are joined with '\n', so company "01", user "U1" and location "001" give
    // "01\nU1\n001". The separator keeps "1"+"23" apart from "12"+"3".
    const QString key = s.CiaCodigo + u'\n' + s.UsrCodigo + u'\n' + locCodigo;
    if (locationsGranted_.contains(key))
        return;
    QSqlQuery q = execBound(puntoventa(),
                            QStringLiteral("select 1 from usuarios_localidades where cia_codigo = ?"
                                           " and usr_codigo = ? and loc_codigo = ?"),
                            {s.CiaCodigo, s.UsrCodigo, locCodigo});
    // Only grants are remembered. A refusal is not cached, so the same location is queried again
    // at its next row change.
    if (!q.next())
        throw UserError(NoLocationAccess);
    // locationsGranted_ is mutable so this const check can record the grant.
    locationsGranted_.insert(key);
}

std::unique_ptr<Dataset> TFDataModulo::qryLocalidad(const QString &locCodigo, QObject *parent)
{
    auto ds = std::make_unique<Dataset>(
        puntoventa(),
        QStringLiteral("select * from localidades where cia_codigo = :cia_codigo and loc_codigo = :loc_codigo"),
        parent);
    // The company is taken from the session when the dataset is built; a later company change does
    // not reach it.
    ds->setParam(QStringLiteral("cia_codigo"), session().CiaCodigo);
    ds->setParam(QStringLiteral("loc_codigo"), locCodigo);
    ds->onAfterScroll([this](Dataset &d) {
        // Positions with no current row are not checked.
        if (d.currentIndex() >= 0)
            checkLocationAccess(d.text(QStringLiteral("loc_codigo")));
    });
    ds->open();
    return ds;
}

namespace {
const char *const LookupListProperty = "lookupList";
} // namespace

std::optional<LookupList> lookupListOf(const QObject *dataset)
{
    // A null dataset, or one that prepareLookup never tagged, gives no list.
    const QVariant list = dataset ? dataset->property(LookupListProperty) : QVariant();
    if (!list.isValid())
        return std::nullopt;
    // The property holds the int stored by prepareLookup, cast back to the enum.
    return static_cast<LookupList>(list.toInt());
}

void TFDataModulo::prepareLookup(Dataset &dataset, LookupList list) const
{
    dataset.setDatabase(puntoventa());
    dataset.setSql(lookupSql(list));
    // Both parameters are set for every list and take the session codes as they stand at this
    // call. A company or inventory-type change later needs the dataset prepared again.
    dataset.setParam(QStringLiteral("codigo_compania"), session().CiaCodigo);
    dataset.setParam(QStringLiteral("codigo_tipo_inventario"), session().TpiCodigo);
    // The tag lets lookupListOf tell later which list this dataset reads.
    dataset.setProperty(LookupListProperty, static_cast<int>(list));
}

std::unique_ptr<Dataset> TFDataModulo::openLookup(LookupList list, QObject *parent) const
{
    // Each call builds and opens a separate dataset, so closing one window's list leaves another's
    // open.
    auto ds = std::make_unique<Dataset>(parent);
    prepareLookup(*ds, list);
    ds->open();
    return ds;
}

Dataset &TFDataModulo::guardaFacturasPendientes(std::unique_ptr<Dataset> facturas)
{
    // The previous dataset is freed here. A reference returned earlier stays valid only until the
    // next call or the destructor.
    facturasPendientes_ = std::move(facturas);
    return *facturasPendientes_;
}
