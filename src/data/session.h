#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The process-wide session and hand-over values, under the names every window
// uses. Plain values: no notification, no locking. They live beside the data
// module, which sets the session values from its three session lists.
struct Session
{
    // --- session values
    QString CiaCodigo;
    QString CiaDescripcion;
    double CiaItbis = 0.0;
    QString CiaSecuenciaClt;
    QString MonCodigo;
    QString LocCodigo;
    bool LocIndNcf = false;
    QString TpiCodigo;
    QString UsrCodigo;
    bool UsrAdministrador = false;
    int RecursoUsuario = 0;
    QString ModCodigo;
    QString TipoBaseDatos;
    QString CiaDefecto;
    QString LocDefecto;
    QString TpiDefecto;
    QString UsrDefecto;

    // --- captions of the process windows, read from the status tables at start-up
    QString TituloPlanificacionProjecto;
    QString TituloAutorizacionProjecto;
    QString TituloDetencionProjecto;
    QString TituloCancelacionProjecto;
    QString TituloAnulacionProjecto;
    QString TituloCierreProjecto;
    QString TituloAutorizacionServicio;
    QString TituloCierreServicio;
    QString TituloCancelacionServicio;
    QString TituloAnulacionServicio;

    // --- hand-over values: written by the opening window just before it opens
    // the target, cleared by the target when it closes
    QString ClienteTraspaso;
    int ProyectoTraspaso = 0;
    int FaseTraspaso = 0;
    QString TipoDocumentoTraspaso;
    int NumeroDocumentoTraspaso = 0;
    bool ConsultaRequisicion = false;
    bool AbiertoDesdeForma = false;
    QString FormaActiva;
    QPointer<QObject> ControlActivo;
    QString ContextoBusqueda;
    QString CampoBusquedaGrid;
    QString ProvinciaBusqueda;
    QString LineaBusqueda;
    int MinutoRefresco = 0;

    // --- shared objects
    QStringList ListaOpcionesMenu;
    // Cost basis of quotation lines; emptied at start-up and set by nothing
    // else, so quotation lines always use the standard cost.

    bool hasUser() const { return !UsrCodigo.trimmed().isEmpty(); }
    // Empties what an opening window hands to the window it opens (client,
    // project, phase, document, the flags), as when nobody handed anything.
    void dropHandOver();
};

// The one session of the process.
Session &session();

// Back to the state of a fresh process (tests, and nothing else).
void resetSession();
