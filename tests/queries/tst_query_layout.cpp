#include "board/promultifuncion.h"
#include "masterdata/master_windows.h"
#include "projects/defprojectos.h"
#include "projects/project_process.h"
#include "projects/proprocesoprojectos.h"
#include "queries/conmonitoreofases.h"
#include "queries/conrequisiciones.h"
#include "queries/query_windows.h"
#include "services/proprocesosolicitudes.h"

#include "datafixture.h"
#include "mdiframe.h"
#include "platform/numbertext.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/leavenotice.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using Criteria = QList<QPair<QString, QString>>;

// What a clerk sees in the query windows (and the lists of a few others) at
// the size they open with, after a search over the demo company: every
// heading reads whole, every date, hour, number and amount reads whole
// inside the window, every name and description reads whole while its
// window could be wider (and at least its first twelve characters, a typical
// name, where the window reaches the frame's edge), no list scrolls sideways
// while its window could be wider, date boxes show a whole date, and every
// list shows more than two rows.
class TestQueryLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // The room a cell's text takes: the text, the item's margin on either
    // side and the grid line.
    static int cellNeed(const QTableView &grid, const QString &text)
    {
        const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        return grid.fontMetrics().horizontalAdvance(text) + 2 * margin + (grid.showGrid() ? 1 : 0);
    }

    // Headings over the selection are drawn in bold.
    static int headingNeed(const QHeaderView &header, const QString &text)
    {
        QFont bold = header.font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(text)
            + 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    }

    static QString shown(const QTableView &grid, const QModelIndex &index)
    {
        if (const auto *data = qobject_cast<const DataGrid *>(&grid))
            return data->cellText(index);
        return index.data().toString();
    }

    // Whether the working window could be wider: it does not reach the frame's edge.
    static bool couldBeWider(const QWidget &window)
    {
        const QWidget *frame = window.parentWidget();
        return frame->geometry().right() + 1 < frame->parentWidget()->width();
    }

    // Every grid and date box of the page shown now. CO_SCREENSHOT_DIR keeps
    // a picture of every page there, to be looked at.
    static void checkShown(QWidget &window, const QString &page)
    {
        if (const QString keep = qEnvironmentVariable("CO_SCREENSHOT_DIR"); !keep.isEmpty())
            window.parentWidget()->grab().save(
                QDir(keep).filePath(QString::fromLatin1(window.metaObject()->className()) + u'-' + page + QStringLiteral(".png")));
        const bool wider = couldBeWider(window);
        for (QTableView *grid : window.findChildren<QTableView *>()) {
            if (!grid->isVisible())
                continue;
            const QString where = page + u'/' + grid->objectName();
            const QAbstractItemModel *model = grid->model();
            QVERIFY2(model, qPrintable(where));
            grid->horizontalScrollBar()->setValue(0);
            const int rowHeight = model->rowCount() > 0 ? grid->rowHeight(0)
                                                        : grid->verticalHeader()->defaultSectionSize();
            QVERIFY2(grid->viewport()->height() >= 3 * rowHeight, qPrintable(where + u" shows less than three rows"));
            for (int c = 0; c < model->columnCount(); ++c) {
                if (grid->isColumnHidden(c))
                    continue;
                const QString heading = model->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(grid->columnWidth(c) >= headingNeed(*grid->horizontalHeader(), heading),
                         qPrintable(QStringLiteral("%1: heading \"%2\" cut").arg(where, heading)));
                for (int r = 0; r < model->rowCount(); ++r) {
                    const QString text = shown(*grid, model->index(r, c));
                    if (!NumberText::isValueText(text)) {
                        const QString name = wider ? text : text.left(12);
                        QVERIFY2(grid->columnWidth(c) >= cellNeed(*grid, name),
                                 qPrintable(QStringLiteral("%1: \"%2\" cut in column \"%3\"").arg(where, name, heading)));
                        continue;
                    }
                    QVERIFY2(grid->columnWidth(c) >= cellNeed(*grid, text),
                             qPrintable(QStringLiteral("%1: \"%2\" cut in column \"%3\"").arg(where, text, heading)));
                    // A column the clerk scrolls to is not cut; one the edge runs through is.
                    const int left = grid->columnViewportPosition(c);
                    QVERIFY2(left >= grid->viewport()->width() || left + grid->columnWidth(c) <= grid->viewport()->width(),
                             qPrintable(QStringLiteral("%1: \"%2\" cut at the window's edge").arg(where, text)));
                }
            }
        }
        // A list scrolls sideways only in a window as wide as the frame.
        for (QTableView *grid : window.findChildren<QTableView *>())
            QVERIFY2(!grid->isVisible() || !grid->horizontalScrollBar()->isVisible() || !wider,
                     qPrintable(page + u'/' + grid->objectName() + u" scrolls sideways in a window that could be wider"));
        for (QLineEdit *box : window.findChildren<QLineEdit *>()) {
            if (!box->isVisible() || !box->objectName().contains(QStringLiteral("fecha"), Qt::CaseInsensitive))
                continue;
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * 2 + 2 * frame,
                     qPrintable(QStringLiteral("%1/%2 is %3 pixels wide").arg(page, box->objectName()).arg(box->width())));
        }
    }

    static void registerWindows()
    {
        registerQueryWindows();
        Forms::registerForm<TfConRequisiciones>();
        Forms::registerForm<TFConMonitoreoFases>();
        Forms::registerForm<TFpromultifuncion>();
        registerMasterWindows();
        Forms::registerForm(QStringLiteral("TFAdministracionProjectos"),
                            [] { return new TFdefprojectos(TFdefprojectos::Modo::Administracion); });
        for (const ProjectProcessMember &m : projectProcessMembers())
            Forms::registerForm(QString::fromLatin1(m.className),
                                [kind = m.kind] { return new TFproProcesoProjectos(kind); });
        for (const ServiceProcessMember &m : serviceProcessMembers())
            Forms::registerForm(QString::fromLatin1(m.className),
                                [kind = m.kind] { return new TFproProcesoSolicitudes(kind); });
    }

    // The window opened as the clerk opens it, its criteria filled (a blank
    // box emptied) and left as the clerk leaves them, lists emptied, buttons
    // ticked, then `search` clicked. Null, the test failed, where that could
    // not be done.
    static QWidget *searched(const QString &className, const Criteria &criteria, const QString &search)
    {
        QWidget *window = AbreForma(className);
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            QTest::qFail(qPrintable(className + QStringLiteral(" did not open")), __FILE__, __LINE__);
            return nullptr;
        }
        for (const auto &[name, text] : criteria) {
            QWidget *control = window->findChild<QWidget *>(name);
            if (!control) {
                QTest::qFail(qPrintable(name), __FILE__, __LINE__);
                return nullptr;
            }
            if (auto *box = qobject_cast<QLineEdit *>(control)) {
                box->setFocus(Qt::TabFocusReason);
                box->setText(text);
                QTest::keyClick(box, Qt::Key_Tab); // left, as the clerk does
            } else if (auto *list = qobject_cast<QComboBox *>(control)) {
                list->setCurrentIndex(-1);
            } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                if (button->isCheckable())
                    button->setChecked(true);
                else
                    button->click();
            }
        }
        if (!search.isEmpty())
            window->findChild<QPushButton *>(search)->click();
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = demoWorkday(); // the board and the phase monitor list the day's phases
        session().UsrAdministrador = true; // the project administration is theirs
        fx->config.write(TestConfig::Folder::Second, QStringLiteral("configuracion.ini"),
                         {"[parameter]", "email=", "hostemail=", "passwordemail=", "puertoemail=587"});
        // Amounts in the hundreds of thousands, and a project's hours.
        fx->exec(QStringLiteral("update requisicion_mercancia set rem_costo_neto = 987654.32 where cia_codigo = '01'"));
        fx->exec(QStringLiteral("update projecto set hora_inicio = '08:30:00', hora_fin = '17:45:00'"
                                " where codigo_compania = '01'"));
    }

    void cleanupTestCase() { fx.reset(); }

    void opensReadingWhole_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<Criteria>("criteria"); // boxes to fill (blank: emptied), buttons to tick or click
        QTest::addColumn<QString>("search");    // the button that searches; none: the window searches on opening
        QTest::newRow("clients") << "TFConClientes" << Criteria{} << "";
        QTest::newRow("CRM") << "TFConsultaCRM" << Criteria{{"cbCliente", ""}, {"cbProyecto", ""}} << "btnBuscar";
        QTest::newRow("project monitor") << "TFConMonitoreoProyectos" << Criteria{{"editloc_codigo", ""}} << "btnImprimir";
        QTest::newRow("services") << "TFConServicios" << Criteria{{"editloc_codigo", ""}} << "btnImprimir";
        QTest::newRow("one project's services")
            << "TFConproyectosservicios" << Criteria{{"editcodigo_projecto", "1"}} << "";
        QTest::newRow("requisitions") << "TfConRequisiciones"
                                      << Criteria{{"editrem_fechad", "01/01/2000"}, {"rbTodas", "x"}} << "btnBuscar";
        QTest::newRow("service closing") << "TFproCierreSolicitudesServicios" << Criteria{} << "btnBuscar";
        QTest::newRow("service authorization") << "TFproAutorizacionSolicitudesServicios" << Criteria{} << "btnBuscar";
        QTest::newRow("project administration")
            << "TFAdministracionProjectos" << Criteria{{"btnBuscar", ""}, {"editcodigo_projecto", "1"}} << "";
        QTest::newRow("project types") << "TFdefTiposProjectos" << Criteria{} << "";
        QTest::newRow("project planning") << "TFproPlanificacionProjectos" << Criteria{} << "";
        QTest::newRow("project closing") << "TFproCierreProjectos" << Criteria{} << "";
        QTest::newRow("board") << "TFpromultifuncion" << Criteria{} << "";
    }

    void opensReadingWhole()
    {
        QFETCH(QString, className);
        QFETCH(Criteria, criteria);
        QFETCH(QString, search);
        MdiFrame frame(registerWindows, QSize(1600, 1000));
        QWidget *window = searched(className, criteria, search);
        if (!window)
            return;
        QCoreApplication::processEvents();
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
        bool someRows = false;
        for (const QTableView *grid : window->findChildren<QTableView *>())
            someRows = someRows || (grid->model() && grid->model()->rowCount() > 1);
        QVERIFY2(someRows, "the search found too little to measure");

        // Every page the window has, as the clerk goes through them.
        const QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
        QStackedWidget *stack = window->findChild<QStackedWidget *>(QStringLiteral("pilaProyectos"));
        if (!tabs.isEmpty()) {
            for (int i = 0; i < tabs.first()->count(); ++i) {
                tabs.first()->setCurrentIndex(i);
                QCoreApplication::processEvents();
                checkShown(*window, tabs.first()->tabText(i));
                if (QTest::currentTestFailed())
                    return;
            }
        } else if (stack) {
            for (int i = 0; i < stack->count(); ++i) {
                stack->setCurrentIndex(i);
                QCoreApplication::processEvents();
                checkShown(*window, stack->widget(i)->objectName());
                if (QTest::currentTestFailed())
                    return;
            }
        } else {
            checkShown(*window, className);
        }
    }

    // The description a code names, beside its box, reads whole while the
    // window could be wider, also once the clerk has been to the window's
    // other pages and back.
    void descriptionsReadWhole_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("codeBox");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("descriptionBox");
        QTest::addColumn<QStringList>("pages"); // the page the code is put on, then the pages gone through
        QTest::newRow("project monitor") << "TFConMonitoreoProyectos" << "editcodigo_projecto" << "20" << "editprojecto"
                                         << QStringList();
        QTest::newRow("services") << "TFConServicios" << "editcodigo_projecto" << "20" << "editprojecto" << QStringList();
        QTest::newRow("board") << "TFpromultifuncion" << "editcodigo_projecto" << "20" << "editprojecto"
                               << QStringList{"tsCriterio", "tsDatos", "tsCriterio"};
    }

    void descriptionsReadWhole()
    {
        QFETCH(QString, className);
        QFETCH(QString, codeBox);
        QFETCH(QString, code);
        QFETCH(QString, descriptionBox);
        QFETCH(QStringList, pages);
        MdiFrame frame(registerWindows, QSize(1600, 1000));
        QWidget *window = AbreForma(className);
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        for (int i = 0; i < pages.size(); ++i) {
            tabs->setCurrentWidget(window->findChild<QWidget *>(pages[i]));
            QTest::qWait(20); // the window takes the size of the page shown
            if (i == 0)
                QVERIFY(searched(className, Criteria{{codeBox, code}}, QString()));
        }
        if (pages.isEmpty())
            QVERIFY(searched(className, Criteria{{codeBox, code}}, QString()));
        QCoreApplication::processEvents();
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
        const auto *box = window->findChild<QLineEdit *>(descriptionBox);
        QVERIFY(box && box->isVisible());
        QVERIFY2(box->text().size() > 30, qPrintable(box->text()));
        const int frameWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) + 2 * 2 + 2 * frameWidth <= box->width(),
                 qPrintable(QStringLiteral("\"%1\" cut in a box %2 pixels wide").arg(box->text()).arg(box->width())));
        QVERIFY(couldBeWider(*window));
    }

    // The windows as they open, with the page that lists: every heading of
    // the list reads whole inside the window, and where the window has the
    // room, names and descriptions give way so that no sideways bar shows.
    void headingsWholeAtOpeningSize_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("page"); // the tab that lists, when the window opens on another
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("project monitor") << "TFConMonitoreoProyectos" << Criteria{{"editloc_codigo", ""}} << "btnImprimir"
                                         << "" << "dbGridProyectos" << QStringList{"Status"};
        QTest::newRow("CRM") << "TFConsultaCRM" << Criteria{{"cbCliente", ""}, {"cbProyecto", ""}} << "btnBuscar"
                             << "" << "DBAdvGrid1" << QStringList{"Descripción del Status CRM"};
        QTest::newRow("services") << "TFConServicios" << Criteria{{"editloc_codigo", ""}} << "btnImprimir" << ""
                                  << "DBAdvGrid1" << QStringList{"Referencia"};
        QTest::newRow("clients") << "TFConClientes" << Criteria{} << "" << "" << "DBAdvGrid1"
                                 << QStringList{"Tipo", "Grupo", "Contacto"};
        QTest::newRow("phase monitor") << "TFConMonitoreoFases" << Criteria{} << "" << "tsDatos" << "Grid"
                                       << QStringList{"Cliente"};
        QTest::newRow("service closing") << "TFproCierreSolicitudesServicios" << Criteria{} << "btnBuscar" << ""
                                         << "sgTransacciones" << QStringList{"Projecto", "Cliente"};
        QTest::newRow("service authorization") << "TFproAutorizacionSolicitudesServicios" << Criteria{} << "btnBuscar"
                                               << "" << "sgTransacciones"
                                               << QStringList{"Cliente", "Nombre del Técnico"};
        QTest::newRow("board") << "TFpromultifuncion" << Criteria{} << "" << "tsDatos" << "Grid"
                               << QStringList{"Proyecto", "Fase", "Cliente"};
    }

    void headingsWholeAtOpeningSize()
    {
        QFETCH(QString, className);
        QFETCH(Criteria, criteria);
        QFETCH(QString, search);
        QFETCH(QString, page);
        QFETCH(QString, gridName);
        QFETCH(QStringList, headings);
        MdiFrame frame(registerWindows, QSize(1600, 1000));
        QWidget *window = searched(className, criteria, search);
        if (!window)
            return;
        if (!page.isEmpty()) {
            auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            tabs->setCurrentWidget(window->findChild<QWidget *>(page));
        }
        QTest::qWait(50); // the window takes the size of the page shown
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
        auto *grid = window->findChild<QTableView *>(gridName);
        QVERIFY(grid && grid->isVisible());
        QVERIFY2(grid->model()->rowCount() > 1, "the search found too little to measure");

        const QHeaderView *header = grid->horizontalHeader();
        const int room = grid->viewport()->width();
        for (const QString &heading : headings) {
            int c = 0;
            while (c < header->count() && grid->model()->headerData(c, Qt::Horizontal).toString() != heading)
                ++c;
            QVERIFY2(c < header->count(), qPrintable(heading));
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                     qPrintable(QStringLiteral("\"%1\" is %2 wide, needs %3")
                                    .arg(heading).arg(header->sectionSize(c)).arg(header->sectionSizeHint(c))));
            QVERIFY2(header->sectionViewportPosition(c) + header->sectionSize(c) <= room,
                     qPrintable(QStringLiteral("\"%1\" runs past the window's edge: %2 + %3 > %4")
                                    .arg(heading).arg(header->sectionViewportPosition(c))
                                    .arg(header->sectionSize(c)).arg(room)));
        }
        QVERIFY2(!grid->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("a sideways bar: %1 wide, %2 of room").arg(header->length()).arg(room)));
    }
};

QTEST_MAIN(TestQueryLayout)
#include "tst_query_layout.moc"
