#include "data/datamodulo.h"
#include "data/session.h"
#include "projects/defprojectos.h"
#include "scriptedmessages.h"
#include "testdatabase.h"
#include "ui_defprojectos.h"

#include <QtTest>

#include <memory>

// The project windows as a user meets them.
class TestDefProjectos : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TestConfig> config;
    std::unique_ptr<TFDataModulo> dm;
    ScriptedMessages *messages = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        config = std::make_unique<TestConfig>();
        config->write(TestConfig::Folder::First, QStringLiteral("vazuzod.txt"), {db->connectionString()});
        resetSession();
        dm = std::make_unique<TFDataModulo>();
        dm->DataModuleCreate();
        Session &s = session();
        s.CiaCodigo = s.LocCodigo = s.TpiCodigo = QStringLiteral("01");
        messages = &ScriptedMessages::install();
    }
    void cleanupTestCase()
    {
        dm.reset();
        config.reset();
        db.reset();
    }

    void aNewProjectOpensTheDetailsOnceSaved()
    {
        session().UsrAdministrador = true;
        TFdefprojectos w;
        Ui::TFdefprojectos &ui = w.ui();
        QVERIFY(!ui.DBEdit1->text().isEmpty());
        QVERIFY(!ui.PageControl4->isEnabled());
        QVERIFY(!ui.DBLookupComboBox6->isEnabled()); // the status is the process windows'
        QCOMPARE(ui.PageControl2->currentWidget(), ui.tabMateriales);
        QCOMPARE(ui.PageControl4->indexOf(ui.tabArticulos), -1);

        ui.DBEdit2->setText(QStringLiteral("Puerta corrediza"));
        ui.DBEdit2->editingFinished();
        w.editor().projecto().post();
        QVERIFY(ui.PageControl4->isEnabled());
        QVERIFY(ui.PageControl2->isEnabled());

        ui.btnImprimir->click(); // a project without client has no work order
        QCOMPARE(messages->texts().value(0), QStringLiteral("No se encontraron registros."));
    }

    void theAdministrationWindowRefusesNonAdministrators()
    {
        messages->shown.clear();
        session().UsrAdministrador = false;
        TFdefprojectos w(TFdefprojectos::Modo::Administracion);
        QCOMPARE(w.windowTitle(), QStringLiteral("Administración de Orden/Projectos"));
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("Usted no tiene acceso a esta Operación!!!")});
        QCOMPARE(w.ui().PageControl2->currentWidget(), w.ui().tabActividades);
        QVERIFY(w.ui().PageControl4->indexOf(w.ui().tabArticulos) >= 0);
    }
};

QTEST_MAIN(TestDefProjectos)
#include "tst_defprojectos.moc"
