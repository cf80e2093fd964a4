/*
 * Keeps one company's clients in a dataset and hangs the client window's rules on its hooks. The
 * constructor reads the company's parameters, the client-code mode and the user's rights once,
 * then sets the select and registers the hooks; abre and cierra open and close the dataset. A new
 * row is filled by newRecord, a save passes beforePost's checks before onWrite settles the code
 * and grouping, and a delete passes checkDelete before beforeDelete removes the client's
 * documents. descripciones and describe read the names behind the current row's codes, the first
 * in one statement, the second through one lookup routine per field.
 */
#include "client_master.h"

#include "data/lookups.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/messages.h"

namespace {

// Builds a QString from a Latin-1 literal; every name passed here is plain ASCII.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The defaults a new client takes from the company's parametro_cia row, read there under the same
// column names.
const QStringList Parametros{s("loc_codigo"), s("pro_codigo"), s("sec_codigo"), s("cgr_codigo"), s("ven_codigo"),
                             s("cob_codigo"), s("stc_codigo"), s("tcl_codigo"), s("cpa_codigo")};

} // namespace

// Built once on first use; the constructor joins it into the select, so a column left out here is
// never read into the dataset.
const QStringList &columnasCliente()
{
    static const QStringList columnas{
        s("cia_codigo"), s("clt_codigo"), s("clt_nombres"), s("clt_apellidos"), s("clt_referencia"),
        s("clt_razon_social"), s("clt_direccion"), s("clt_enviar_a"), s("clt_descripcion"), s("clt_cedula"),
        s("clt_telefono"), s("clt_fax"), s("clt_celular"), s("clt_rnc"), s("clt_email"), s("clt_contacto"),
        s("clt_propietario"), s("loc_codigo"), s("pro_codigo"), s("sec_codigo"), s("tcl_codigo"), s("ven_codigo"),
        s("cob_codigo"), s("cgr_codigo"), s("clt_agrupado_por"), s("cpa_codigo"), s("stc_codigo"),
        s("clt_limite_credito"), s("clt_estado_civil"), s("clt_sexo"), s("clt_paga_itbis"), s("clt_fecha_ingreso"),
        s("clt_fecha_nacimiento"), s("ref_codigo"), s("ref_monto_pagar"), s("clt_descuento"),
        s("clt_dias_descuento"), s("ncf_codigo"), s("clt_estado")};
    return columnas;
}

// Eleven pairs of a code column and the objectName of the box showing its description;
// descripciones starts its answer from these boxes, and describe and the window's leave check look
// a column up here.
const QList<std::pair<QString, QString>> &MaestroClientes::camposConDescripcion()
{
    static const QList<std::pair<QString, QString>> campos{
        {s("loc_codigo"), s("editlocalidad")},       {s("pro_codigo"), s("editprovincia")},
        {s("sec_codigo"), s("editsector")},          {s("tcl_codigo"), s("edittipocliente")},
        {s("ven_codigo"), s("editvendedor")},        {s("cob_codigo"), s("editcobrador")},
        {s("cgr_codigo"), s("editgrupo")},           {s("clt_agrupado_por"), s("editagrupadopor")},
        {s("cpa_codigo"), s("editcondicionpago")},   {s("stc_codigo"), s("editstatus")},
        {s("ref_codigo"), s("editreferidor")},
    };
    return campos;
}

// The code mode, rights and parameters are read only here, so a change to any of them shows in a
// new MaestroClientes, not in this one.
MaestroClientes::MaestroClientes(const QSqlDatabase &db, const QString &ciaCodigo, const QString &ciaSecuenciaClt,
                                 const QString &usrCodigo, QObject *parent)
    : QObject(parent), db_(db), company_(ciaCodigo), codeMode_(modoCodigoCliente(ciaSecuenciaClt)),
      rights_(leeDerechosCliente(db, usrCodigo))
{
    // A company without a parametro_cia row leaves parameters_ empty, and newRecord then copies no
    // defaults.
    QSqlQuery q = execBound(db, QStringLiteral("select * from parametro_cia where cia_codigo = ?"), {ciaCodigo});
    if (q.next())
        parameters_ = q.record();

    // Only the company's clients are read, and only the columns the window uses.
    table_.setDatabase(db);
    table_.setSql(QStringLiteral("select %1 from clientes where cia_codigo = :cia_codigo order by clt_codigo")
                      .arg(columnasCliente().join(QStringLiteral(", "))));
    table_.setParam(s("cia_codigo"), ciaCodigo);
    // The key the dataset writes rows by is company and client code, the same pair the select
    // filters and orders by.
    table_.setUpdateTable(s("clientes"), {s("cia_codigo"), s("clt_codigo")});

    // Both refusals stop the insert; with no sequence type the message is shown here first, and
    // the UserError with an empty text only stops the insert.
    table_.onBeforeInsert([this](Dataset &) {
        if (!rights_.crea)
            throw UserError(QStringLiteral("Usted no puede crear un cliente."));
        if (codeMode_ == ModoCodigoCliente::SinDefinir) {
            showInformation(QStringLiteral("Debe definir el tipo de secuencia para los clientes."));
            throw UserError(QString());
        }
    });
    // Each hook hands the dataset to one member: newRecord fills, beforePost checks, onWrite
    // completes the row, and checkDelete and beforeDelete guard and clean up a delete.
    table_.onNewRecord([this](Dataset &ds) { newRecord(ds); });
    table_.onBeforeEdit([this](Dataset &ds) {
        if (!rights_.modifica)
            throw UserError(QStringLiteral("Usted no puede modificar un cliente."));
    });
    table_.onBeforePost([this](Dataset &ds) { beforePost(ds); });
    table_.onBeforeWrite([this](Dataset &ds) { onWrite(ds); });
    table_.onDeleteCheck([this](Dataset &ds) { checkDelete(ds); });
    table_.onBeforeDelete([this](Dataset &ds) { beforeDelete(ds); });
}

void MaestroClientes::abre()
{
    table_.open();
}

void MaestroClientes::cierra()
{
    table_.close();
}

// In Automatico mode the code shown is only a look at the next number; onWrite takes the number
// again when the new client is written, so the stored code may differ if another workstation saved
// a client first.
void MaestroClientes::newRecord(Dataset &ds)
{
    if (codeMode_ == ModoCodigoCliente::Automatico)
        ds.setValue(s("clt_codigo"), ConsultaCodigoCliente(db_, company_));
    ds.setValue(s("clt_apellidos"), QString(""));
    ds.setValue(s("cia_codigo"), company_);
    ds.setValue(s("clt_paga_itbis"), s("S"));
    ds.setValue(s("clt_estado"), s("A"));
    ds.setValue(s("clt_fecha_ingreso"), Clock::today());
    // Skipped for every field when parametro_cia had no row for the company.
    for (const QString &campo : Parametros)
        if (!parameters_.isEmpty())
            ds.setValue(campo, parameters_.value(campo));
}

// The field goes to enfoca first, when one is set, so the window can move the cursor there before
// the exception ends the save.
void MaestroClientes::refuse(const QString &campo, const QString &mensaje) const
{
    if (enfoca)
        enfoca(campo);
    throw UserError(mensaje);
}

// The first empty required field is refused before any code rule, so the clerk fixes fields one at
// a time in primerCampoVacio's order.
void MaestroClientes::beforePost(Dataset &ds)
{
    const bool nuevoCliente = ds.state() == Dataset::State::Insert;
    if (const auto vacio = primerCampoVacio([&ds](const QString &campo) { return ds.text(campo); }))
        refuse(vacio->campo, vacio->mensaje);
    // A blank phone only informs; the save goes on.
    if (ds.text(s("clt_telefono")).trimmed().isEmpty())
        showInformation(QStringLiteral("Debe especificar un telefono."));

    // An insert has no stored code to protect, so its old code is empty.
    const QString codigoAnterior = nuevoCliente ? QString() : ds.oldValue(s("clt_codigo")).toString();
    if (codeMode_ == ModoCodigoCliente::Cedula) {
        const QString cedula = ds.text(s("clt_cedula"));
        if (cedula.trimmed().isEmpty())
            refuse(s("clt_cedula"), QStringLiteral("Debe especificar una cédula."));
        // The code follows a cédula typed now, but the key of a client that
        // other rows already name is never rewritten under them; a client
        // saved without touching its cédula keeps its code.
        const bool cedulaCambiada = nuevoCliente || cedula != ds.oldValue(s("clt_cedula")).toString();
        // For example a client coded 001 whose cédula becomes 002: if usoDelCliente finds anything
        // under 001, the save is refused naming 001 and that use; with nothing found the code
        // becomes 002. A cédula typed equal to the old code needs no check.
        if (!nuevoCliente && cedulaCambiada && cedula != codigoAnterior) {
            const QString uso = usoDelCliente(db_, company_, codigoAnterior);
            if (!uso.isEmpty())
                refuse(s("clt_cedula"),
                       QStringLiteral("La cédula de este cliente no puede cambiar: su código %1 ya tiene %2.")
                           .arg(codigoAnterior, uso));
        }
        // A new client in this mode always takes its cédula as its code.
        if (cedulaCambiada)
            ds.setValue(s("clt_codigo"), cedula);
    } else if (codeMode_ == ModoCodigoCliente::Digitado && ds.text(s("clt_codigo")).trimmed().isEmpty()) {
        // Only Digitado asks for a typed code; Automatico gets its code in onWrite.
        refuse(s("clt_codigo"), QStringLiteral("Debe especificar el código del cliente."));
    }
}

// Runs after beforePost's checks passed, so the code is final once this returns.
void MaestroClientes::onWrite(Dataset &ds)
{
    const bool nuevoCliente = ds.state() == Dataset::State::Insert;
    if (nuevoCliente && codeMode_ == ModoCodigoCliente::Automatico)
        ds.setValue(s("clt_codigo"), TomaCodigoCliente(db_, company_));
    const QString agrupado = ds.text(s("clt_agrupado_por"));
    // A blank grouping, or one equal to the client's old code, follows the code it has now: a
    // client 001 grouped by itself whose code becomes 002 is grouped by 002, while one grouped by
    // 050 keeps 050.
    if (agrupado.trimmed().isEmpty() || (!nuevoCliente && agrupado == ds.oldValue(s("clt_codigo")).toString()))
        ds.setValue(s("clt_agrupado_por"), ds.value(s("clt_codigo")));
}

// Checked in this order: rights, receivables, then any other row naming the client; unlike
// beforePost, usoDelCliente is asked here with SeVanConEl.
void MaestroClientes::checkDelete(Dataset &ds)
{
    if (!rights_.borra)
        throw UserError(QStringLiteral("Usted no puede borrar un cliente."));
    const QString codigo = ds.text(s("clt_codigo"));
    if (tieneCuentasPorCobrar(db_, company_, codigo))
        throw UserError(QStringLiteral("Este cliente no puede ser borrado."));
    // Nothing is left pointing at a client that is gone.
    if (const QString uso = usoDelCliente(db_, company_, codigo, DocumentosDelCliente::SeVanConEl); !uso.isEmpty())
        throw UserError(QStringLiteral("Este cliente no puede ser borrado: tiene %1.").arg(uso));
}

void MaestroClientes::beforeDelete(Dataset &ds)
{
    // The documents kept with the client go with it, in the delete's transaction.
    execBound(db_, QStringLiteral("delete from template_cliente where cia_codigo = ? and clt_codigo = ?"),
              {company_, ds.text(s("clt_codigo"))});
}

// A linear walk over the rows in their loaded clt_codigo order with a case-sensitive prefix: among
// codes 0010 and 0100, "01" stops at 0100, and an empty text matches the first row.
bool MaestroClientes::posicionaEn(const QString &inicioCodigo)
{
    for (int i = 0; i < table_.recordCount(); ++i)
        if (table_.valueAt(i, s("clt_codigo")).toString().startsWith(inicioCodigo)) {
            table_.moveTo(i);
            return true;
        }
    return false;
}

// Every box starts empty, so a code that names nothing, or no current row, clears its box instead
// of leaving an earlier client's text.
QHash<QString, QString> MaestroClientes::descripciones() const
{
    QHash<QString, QString> cajas;
    for (const auto &[campo, caja] : camposConDescripcion())
        cajas.insert(caja, QString());
    if (!table_.isActive() || (table_.currentIndex() < 0 && !table_.isEditing()))
        return cajas;
    const auto v = [this](const char *campo) { return table_.value(s(campo)); };
    const QVariant cia = company_;
    // Each scalar subselect gives NULL when nothing matches, which toString turns into an empty
    // text. The 27 bound values follow the placeholders in order, so a subselect added or moved
    // needs its values at the same place. Provinces are looked up within the locality, sectors
    // within locality and province.
    QSqlQuery q = execBound(
        db_,
        QStringLiteral(
            "select (select loc_descripcion from localidades where cia_codigo = ? and loc_codigo = ?),"
            " (select pro_descripcion from provincias_pueblos where cia_codigo = ? and loc_codigo = ? and pro_codigo = ?),"
            " (select sec_descripcion from sectores where cia_codigo = ? and loc_codigo = ? and pro_codigo = ?"
            " and sec_codigo = ?),"
            " (select tcl_descripcion from tipos_clientes where cia_codigo = ? and tcl_codigo = ?),"
            " (select ven_nombre from vendedores where cia_codigo = ? and ven_codigo = ?),"
            " (select cob_nombre from cobradores where cia_codigo = ? and cob_codigo = ?),"
            " (select cgr_descripcion from clientes_grupos where cia_codigo = ? and cgr_codigo = ?),"
            " (select clt_nombres from clientes where cia_codigo = ? and clt_codigo = ? and clt_estado = 'A'),"
            " (select clt_apellidos from clientes where cia_codigo = ? and clt_codigo = ? and clt_estado = 'A'),"
            " (select cpa_descripcion from condiciones_pago where cia_codigo = ? and cpa_codigo = ?),"
            " (select stc_descripcion from status_clientes where cia_codigo = ? and stc_codigo = ?),"
            " (select ven_nombre from vendedores where cia_codigo = ? and ven_codigo = ?)"),
        {cia, v("loc_codigo"), cia, v("loc_codigo"), v("pro_codigo"), cia, v("loc_codigo"), v("pro_codigo"),
         v("sec_codigo"), cia, v("tcl_codigo"), cia, v("ven_codigo"), cia, v("cob_codigo"), cia, v("cgr_codigo"),
         cia, v("clt_agrupado_por"), cia, v("clt_agrupado_por"), cia, v("cpa_codigo"), cia, v("stc_codigo"), cia,
         v("ref_codigo")});
    if (!q.next())
        return cajas;
    const auto t = [&q](int i) { return q.value(i).toString(); };
    cajas[s("editlocalidad")] = t(0);
    cajas[s("editprovincia")] = t(1);
    cajas[s("editsector")] = t(2);
    cajas[s("edittipocliente")] = t(3);
    cajas[s("editvendedor")] = t(4);
    cajas[s("editcobrador")] = t(5);
    cajas[s("editgrupo")] = t(6);
    // The grouping client is shown only when it exists and is active, as its names and surnames
    // joined by a space.
    if (!q.value(7).isNull())
        cajas[s("editagrupadopor")] = t(7) + u' ' + t(8);
    cajas[s("editcondicionpago")] = t(9);
    cajas[s("editstatus")] = t(10);
    // The referrer is a vendedor, looked up by ref_codigo.
    cajas[s("editreferidor")] = t(11);
    return cajas;
}

// caja is set even when the code is blank, so the caller learns which box to clear.
QString MaestroClientes::describe(const QString &campo, QString *caja) const
{
    for (const auto &[c, box] : camposConDescripcion())
        if (c == campo && caja)
            *caja = box;
    const QString codigo = table_.text(campo);
    if (codigo.trimmed().isEmpty())
        return {};
    const auto v = [this](const char *c) { return table_.text(s(c)); };
    // The lookup is chosen by field; province and sector take the codes they depend on from the
    // same row, ven_codigo and ref_codigo share the vendor lookup, and a field with no lookup
    // answers empty.
    if (campo == u"loc_codigo")
        return BuscaLocalidad(codigo);
    if (campo == u"pro_codigo")
        return BuscaProvinciaLocalidad(v("loc_codigo"), codigo);
    if (campo == u"sec_codigo")
        return BuscaSectorLocalidad(v("loc_codigo"), v("pro_codigo"), codigo);
    if (campo == u"tcl_codigo")
        return BuscaTipoCliente(codigo);
    if (campo == u"ven_codigo" || campo == u"ref_codigo")
        return BuscaVendedor(codigo);
    if (campo == u"cob_codigo")
        return BuscaCobrador(codigo);
    if (campo == u"cgr_codigo")
        return descriptionOf(db_, company_, CodeKind::GrupoCliente, {codigo});
    if (campo == u"clt_agrupado_por")
        return BuscaCliente(codigo);
    if (campo == u"cpa_codigo")
        return descriptionOf(db_, company_, CodeKind::CondicionPago, {codigo});
    if (campo == u"stc_codigo")
        return BuscaStatusCliente(codigo);
    return {};
}
