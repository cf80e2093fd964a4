#include "platform/widgets/controls.h"
#include "platform/widgets/gridutil.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

// Clearing a window's plain controls; report previews opening maximised.
class TestGridUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearsOnlyPlainControls()
    {
        QWidget window;
        auto *tabs = new QTabWidget(&window);
        auto *page = new QWidget;
        tabs->addTab(page, QStringLiteral("Datos"));
        auto *group = new QGroupBox(page);
        auto *plain = new QLineEdit(QStringLiteral("borrar"), group);
        auto *readOnly = new QLineEdit(QStringLiteral("descripción"), &window);
        readOnly->setReadOnly(true);
        auto *masked = new QLineEdit(&window);
        masked->setInputMask(QStringLiteral("99/99/9999"));
        masked->setText(QStringLiteral("01012024"));
        auto *bound = new QLineEdit(QStringLiteral("ligado"), &window);
        Controls::setDataField(bound, QStringLiteral("clt_codigo"));
        auto *memo = new QPlainTextEdit(QStringLiteral("notas"), page);
        auto *boundMemo = new QPlainTextEdit(QStringLiteral("comentario"), page);
        Controls::setDataField(boundMemo, QStringLiteral("comentario"));
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("T-Todos"));
        auto *spin = new QSpinBox(&window);
        spin->setValue(5);
        auto *grid = new QTableWidget(2, 2, group);
        grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre")});
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
        grid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("Ana")));

        LimpiaControles(window);

        QCOMPARE(plain->text(), QString());
        QCOMPARE(readOnly->text(), QString());
        QCOMPARE(memo->toPlainText(), QString());
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), QString());
        QCOMPARE(grid->item(1, 1)->text(), QString());
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Nombre"));

        QCOMPARE(masked->text(), QStringLiteral("01/01/2024"));
        QCOMPARE(bound->text(), QStringLiteral("ligado"));
        QCOMPARE(boundMemo->toPlainText(), QStringLiteral("comentario"));
        QCOMPARE(combo->currentText(), QStringLiteral("T-Todos"));
        QCOMPARE(spin->value(), 5);
    }

    void previewOpensMaximised()
    {
        QWidget preview;
        preview.setWindowState(Qt::WindowMinimized);
        MaximizaPreview(preview);
        QCOMPARE(preview.windowState(), Qt::WindowMaximized);
    }
};

QTEST_MAIN(TestGridUtil)
#include "tst_gridutil.moc"
