#include "quotations/procotizacionesdimensiones.h"
#include "ui_procotizacionesdimensiones.h"

#include "datafixture.h"
#include "platform/report/preview/reportjob.h"
#include "platform/widgets/leavenotice.h"

#include <QtTest>

#include <memory>

// "Cotizaciones" on the demo company, used as a clerk uses it: cells typed
// and left one after another.
class TestQuotationWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    ScriptedMessages *messages = nullptr;

    struct Window
    {
        std::shared_ptr<report::ReportJob> shown; // the last preview
        TFProCotizacionesDimensiones w;
        Ui::TFProCotizacionesDimensiones &u = w.ui();
        StringGrid *g = u.sgDetalle;

        Window()
        {
            report::setPresenter([this](std::shared_ptr<report::ReportJob> job) { shown = std::move(job); });
            w.FormActivate();
        }
        // Types a cell and leaves it for the next one, as Enter does.
        void type(int row, int column, const QString &text)
        {
            g->setCurrentCell(row, column);
            g->setCell(column, row, text);
            g->setCurrentCell(row, column + 1);
        }
        void load(int number)
        {
            u.editTdo_codigo->setText(QStringLiteral("COT"));
            u.editcot_codigo->setText(QString::number(number));
            w.editcot_codigoExit();
        }
        void header()
        {
            u.editTdo_codigo->setText(QStringLiteral("COT"));
            u.editmon_codigo->setText(QStringLiteral("RD"));
            u.editmon_tasa->setText(QStringLiteral("1.00"));
        }
        bool printed()
        {
            shown.reset();
            u.btnImprimir->click();
            return shown != nullptr;
        }
    };

private Q_SLOTS:
    void init()
    {
        fx = demoWorkday();
        messages = fx->messages;
    }

    void cleanup()
    {
        fx.reset();
        report::setPresenter({});
    }

    // Glass sold by the square foot keeps the square-foot price of its tier.
    void glassIsPricedByTheSquareFoot()
    {
        Window q;
        q.type(0, 0, QStringLiteral("CR-001"));
        q.type(0, 3, QStringLiteral("2"));
        q.type(0, 4, QStringLiteral("24"));
        q.type(0, 5, QStringLiteral("36"));
        q.type(0, 6, q.g->cell(6, 0));
        QCOMPARE(q.g->cell(2, 0), QStringLiteral("PIE"));
        QCOMPARE(q.g->cell(6, 0), QStringLiteral("12.00"));
        QCOMPARE(q.g->cell(7, 0), QStringLiteral("145.00"));
        QCOMPARE(q.g->cell(8, 0), QStringLiteral("1,740.00"));
    }

    // A sheet priced by its article's factor, saved and opened again: more
    // sheets are priced by the factor still, not by area.
    void aReopenedQuotationRepricesAsItWasPriced()
    {
        Window q;
        q.header();
        q.type(0, 0, QStringLiteral("CR-002"));
        q.type(0, 3, QStringLiteral("3"));
        q.type(0, 4, QStringLiteral("2"));
        q.type(0, 5, QStringLiteral("1.5"));
        QCOMPARE(q.g->cell(6, 0), QStringLiteral("9.00"));
        q.w.btnGrabarClick();
        QCOMPARE(messages->shown.last().text, QStringLiteral("Proceso terminado satisfactoriamente."));
        const int number = q.u.editcot_codigo->text().toInt();

        Window again;
        again.load(number);
        QCOMPARE(again.g->cell(6, 0), QStringLiteral("9.00"));
        again.type(0, 3, QStringLiteral("4"));
        QCOMPARE(again.g->cell(6, 0), QStringLiteral("12.00"));
    }

    // A line's cells passed through without a change compute nothing: the
    // price the clerk typed stays, and so do the line's figures, whichever
    // cell is passed through (the article's cell used to price it again).
    void passingThroughALineChangesNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("artículo") << 0;
        QTest::newRow("unidad") << 2;
        QTest::newRow("unidades") << 3;
        QTest::newRow("ancho") << 4;
        QTest::newRow("largo") << 5;
        QTest::newRow("cantidad") << 6;
    }
    void passingThroughALineChangesNothing()
    {
        QFETCH(int, column);
        Window q;
        q.type(0, 0, QStringLiteral("AL-001"));
        q.type(0, 3, QStringLiteral("3"));
        q.type(0, 4, QStringLiteral("50.5"));
        q.type(0, 5, QStringLiteral("20"));
        q.type(0, 7, QStringLiteral("1500"));
        QStringList before;
        for (int c = 0; c < 9; ++c)
            before << q.g->cell(c, 0);
        QCOMPARE(before.mid(6), (QStringList{"21.04", "1,500.00", "31,560.00"}));
        q.g->setCurrentCell(1, 3); // a click elsewhere first: no article remembered
        q.g->setCurrentCell(0, column);
        q.g->setCurrentCell(0, column + 1);
        QStringList after;
        for (int c = 0; c < 9; ++c)
            after << q.g->cell(c, 0);
        QCOMPARE(after, before);
        QCOMPARE(q.u.totalBruto->text(), QStringLiteral("31,560.00"));
    }

    // A line is priced as its cells change, whatever ends the typing: the
    // last dimension typed and "Grabar" clicked at once stores the line with
    // its quantity, price and total, and the totals count it.
    void aLineTypedUpToGrabarIsPriced()
    {
        Window q;
        q.header();
        q.type(0, 0, QStringLiteral("AL-001"));
        q.type(0, 3, QStringLiteral("2"));
        q.type(0, 4, QStringLiteral("30"));
        q.g->setCurrentCell(0, 5);
        q.g->setCell(5, 0, QStringLiteral("30")); // still in the cell
        q.w.btnGrabarClick();
        QCOMPARE(messages->shown.last().text, QStringLiteral("Proceso terminado satisfactoriamente."));
        QCOMPARE(fx->rows(QStringLiteral("select dco_cantidad, dco_precio_itbis, dco_bruto from cotizaciones_detalle"
                                         " where tdo_codigo = 'COT' and cot_codigo = %1 and dco_item = 1")
                              .arg(q.u.editcot_codigo->text())),
                 QStringList{"12.5|1700|21250"});
        QCOMPARE(q.u.totalBruto->text(), QStringLiteral("21,250.00"));
    }

    // The discount changed by the clerk prices every line again at once:
    // no line keeps the old discount because its cells were not passed
    // through.
    void aNewDiscountPricesEveryLine()
    {
        Window q;
        q.g->setRowCount(2);
        q.type(0, 0, QStringLiteral("AL-001"));
        q.type(0, 6, QStringLiteral("2"));
        q.type(1, 0, QStringLiteral("AL-001"));
        q.type(1, 6, QStringLiteral("1"));
        QCOMPARE(q.u.totalDescuento->text(), QStringLiteral("0.00"));
        q.u.editcot_porciento_descuento->setText(QStringLiteral("10"));
        LeaveNotice::of(q.u.editcot_porciento_descuento).leave();
        QCOMPARE(q.u.totalBruto->text(), QStringLiteral("5,100.00"));
        QCOMPARE(q.u.totalDescuento->text(), QStringLiteral("510.00"));
    }

    // "Imprimir" prints the stored quotation; with changes on screen it says
    // they are not saved and prints only when told to.
    void printingAnEditedQuotationSaysItIsNotSaved_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("yes");
        QTest::newRow("nothing changed") << QString() << false;
        QTest::newRow("a cell, printing refused") << "cell" << false;
        QTest::newRow("a cell, stored one printed") << "cell" << true;
        QTest::newRow("the comment") << "comment" << false;
        QTest::newRow("the price list") << "price list" << false;
    }

    void printingAnEditedQuotationSaysItIsNotSaved()
    {
        QFETCH(QString, change);
        QFETCH(bool, yes);
        Window q;
        q.load(2);
        messages->shown.clear();
        if (change == u"cell")
            q.type(0, 3, QStringLiteral("5"));
        else if (change == u"comment")
            q.u.editcot_concepto->appendPlainText(QStringLiteral("urgente"));
        else if (change == u"price list")
            (q.u.rbPorMayor->isChecked() ? q.u.rbDetalle : q.u.rbPorMayor)->setChecked(true);
        messages->answer(yes);
        const bool printed = q.printed();
        if (change.isEmpty()) {
            QVERIFY(messages->shown.isEmpty());
            QVERIFY(printed);
            return;
        }
        QCOMPARE(messages->texts(),
                 QStringList{QStringLiteral("Los cambios hechos a esta cotización no han sido grabados. ¿Desea"
                                            " imprimir la cotización tal como está grabada?")});
        QCOMPARE(printed, yes);
    }

    void aSavedQuotationPrintsWithoutAsking()
    {
        Window q;
        q.header();
        q.type(0, 0, QStringLiteral("AL-001"));
        q.type(0, 6, QStringLiteral("2"));
        q.w.btnGrabarClick();
        messages->shown.clear();
        QVERIFY(q.printed());
        QVERIFY(messages->shown.isEmpty());
    }

    // Letters in a number cell are refused where they were typed, and what
    // was typed stays for the clerk to mend.
    void lettersInANumberCellAreRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("heading");
        QTest::newRow("units") << 3 << "x5" << "Unidades";
        QTest::newRow("width") << 4 << "2a" << "Ancho";
        QTest::newRow("quantity") << 6 << "3 uds" << "Cantidad";
        QTest::newRow("price") << 7 << "1,850.5o" << "Precio";
    }

    void lettersInANumberCellAreRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, heading);
        Window q;
        q.type(0, 0, QStringLiteral("AL-001"));
        messages->shown.clear();
        q.type(0, column, typed);
        QCOMPARE(messages->texts(),
                 QStringList{QStringLiteral("El campo \"%1\" debe ser un número, con punto para los decimales (por"
                                            " ejemplo 350.75); \"%2\" no lo es.")
                                 .arg(heading, typed)});
        QCOMPARE(q.g->currentColumn(), column);
        QCOMPARE(q.g->cell(column, 0), typed);
    }

    void clearingShowsTheDefaultsWithTheirDescriptions()
    {
        Window q;
        const QStringList opened{q.u.editvendedor->text(), q.u.editcondicionpago->text(), q.u.editAlmacen->text()};
        QVERIFY(!opened.contains(QString()));
        q.u.btnLimpiar->click();
        QCOMPARE((QStringList{q.u.editvendedor->text(), q.u.editcondicionpago->text(), q.u.editAlmacen->text()}),
                 opened);
    }

    // A header code that names nothing, typed over the default's: the box
    // beside it shows nothing rather than what the default named, and the
    // clerk is told as that kind of code tells (the warehouse's refusal keeps
    // the focus in its box).
    void aCodeThatNamesNothingShowsNoDescription_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("vendedor") << "editven_codigo" << "editvendedor" << QStringList{"Vendedor no encontrado."};
        QTest::newRow("condición de pago") << "editcpa_codigo" << "editcondicionpago" << QStringList{};
        QTest::newRow("almacén") << "editalm_codigo" << "editAlmacen" << QStringList{"Almacén no encontrado."};
    }
    void aCodeThatNamesNothingShowsNoDescription()
    {
        QFETCH(QString, box);
        QFETCH(QString, description);
        QFETCH(QStringList, told);
        Window q;
        q.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&q.w));
        auto *code = q.w.findChild<QLineEdit *>(box);
        auto *shown = q.w.findChild<QLineEdit *>(description);
        QVERIFY(!shown->text().isEmpty());
        messages->shown.clear();
        code->setFocus(Qt::MouseFocusReason);
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("ZZ9"));
        QTest::keyClick(code, Qt::Key_Tab);
        QCOMPARE(shown->text(), QString());
        QCOMPARE(messages->texts(), told);
    }

    // A quotation is its type and number: quotation COT 5 on screen, another
    // quotation type typed over "Tipo Documento" and "Número" (still 5) only
    // passed through loads that type's quotation 5; the same type passed
    // through loads nothing again.
    void anotherTypeLoadsThatTypesQuotation_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("concepto");
        QTest::newRow("otro tipo") << "CT2" << "Cotización del taller";
        QTest::newRow("el mismo tipo") << "COT" << "";
    }
    void anotherTypeLoadsThatTypesQuotation()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, concepto);
        fx->exec(QStringLiteral("insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo,"
                                " tdo_estado, tdo_debito_credito, tdo_secuencia_auto, tdo_modificar_fecha, tdo_autorizar,"
                                " tdo_afecta_existencia, tdo_afecta_cxc, tdo_afecta_costo, tdo_msg_pie_pagina)"
                                " values ('01', 'CT2', 'Cotización de Taller', 'CF', 'A', 'D', 'S', 'N', 'S', 'N', 'N',"
                                " 'N', '')"));
        fx->exec(QStringLiteral("insert into usuarios_tipos_documentos (cia_codigo, usr_codigo, tdo_codigo)"
                                " values ('01', 'ADMIN', 'CT2')"));
        const QString columns = QStringLiteral(
            "cot_fecha, clt_codigo, clt_nombres, clt_direccion, clt_telefono, clt_contacto, ven_codigo,"
            " ven_codigo_asesor, ven_codigo_referido, cpa_codigo, alm_codigo, coc_codigo, cot_bruto,"
            " cot_porciento_descuento, cot_monto_descuento, cot_subtotal, cot_impuesto, cot_neto, cot_costo_total,"
            " mon_codigo, mon_tasa, cot_tipo_precio, cot_ind_cerrada, cot_estado");
        fx->exec(QStringLiteral("insert into cotizaciones (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, cot_concepto, ")
                 + columns
                 + QStringLiteral(") select cia_codigo, loc_codigo, 'CT2', cot_codigo, 'Cotización del taller', ") + columns
                 + QStringLiteral(" from cotizaciones where tdo_codigo = 'COT' and cot_codigo = 5"));
        Window q;
        q.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&q.w));
        const auto passToNumber = [&q] {
            for (int i = 0; i < 5 && QApplication::focusWidget() != q.u.editcot_codigo; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), q.u.editcot_codigo);
        };
        q.u.editTdo_codigo->setFocus(Qt::MouseFocusReason);
        q.u.editTdo_codigo->selectAll();
        QTest::keyClicks(q.u.editTdo_codigo, QStringLiteral("COT"));
        passToNumber();
        QTest::keyClicks(q.u.editcot_codigo, QStringLiteral("5"));
        QTest::keyClick(q.u.editcot_codigo, Qt::Key_Tab);
        const QString cot5 = q.u.editcot_concepto->toPlainText();
        QVERIFY(!cot5.isEmpty());
        messages->shown.clear();

        q.u.editTdo_codigo->setFocus(Qt::MouseFocusReason);
        q.u.editTdo_codigo->selectAll();
        QTest::keyClicks(q.u.editTdo_codigo, tipo);
        passToNumber();
        QTest::keyClick(q.u.editcot_codigo, Qt::Key_Tab);
        QCOMPARE(messages->texts(), QStringList{});
        QCOMPARE(q.u.editcot_concepto->toPlainText(), concepto.isEmpty() ? cot5 : concepto);
        QCOMPARE(q.u.editTdo_codigo->text(), tipo);
        QCOMPARE(q.u.editcot_codigo->text(), QStringLiteral("5"));
    }

    // Quotation COT 5 loaded; the clerk then types in "Tipo Documento" and
    // leaves it holding COT again: a letter erased and typed back, the whole
    // type typed over, or another type left in it and COT typed back without
    // passing the number. The quotation read is still the one shown:
    // "Grabar" saves over COT 5 what the screen shows.
    void theTypeTypedBackKeepsTheQuotationShown_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("una letra borrada y tecleada") << "letter";
        QTest::newRow("el tipo tecleado completo") << "whole";
        QTest::newRow("otro tipo dejado y el tipo vuelto") << "another";
    }
    void theTypeTypedBackKeepsTheQuotationShown()
    {
        QFETCH(QString, how);
        const QString cot5 = QStringLiteral("select clt_contacto, cot_ind_cerrada from cotizaciones"
                                            " where tdo_codigo = 'COT' and cot_codigo = 5");
        const QStringList quotations = fx->rows(QStringLiteral("select count(*) from cotizaciones"));
        Window q;
        q.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&q.w));
        QLineEdit *tipo = q.u.editTdo_codigo;
        tipo->setFocus(Qt::MouseFocusReason);
        tipo->selectAll();
        QTest::keyClicks(tipo, QStringLiteral("COT"));
        QTest::keyClick(tipo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), q.u.editcot_codigo);
        QTest::keyClicks(q.u.editcot_codigo, QStringLiteral("5"));
        QTest::keyClick(q.u.editcot_codigo, Qt::Key_Tab);
        QCOMPARE(messages->texts(), QStringList{});
        QVERIFY(!q.u.editcot_concepto->toPlainText().isEmpty()); // COT 5 shown
        QVERIFY(q.u.btnGrabar->isEnabled());

        QTest::mouseClick(tipo, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), tipo);
        if (how == u"letter") {
            QTest::keyClick(tipo, Qt::Key_End);
            QTest::keyClick(tipo, Qt::Key_Backspace);
            QTest::keyClicks(tipo, QStringLiteral("T"));
        } else {
            tipo->selectAll();
            if (how == u"another") {
                QTest::keyClicks(tipo, QStringLiteral("PF"));
                QTest::mouseClick(q.u.editclt_contacto, Qt::LeftButton); // the type's rule runs
                QCOMPARE(q.u.editdocumento->text(), QStringLiteral("Pre-Factura"));
                QTest::mouseClick(tipo, Qt::LeftButton);
                tipo->selectAll();
            }
            QTest::keyClicks(tipo, QStringLiteral("COT"));
        }
        QCOMPARE(tipo->text(), QStringLiteral("COT"));
        QTest::keyClick(tipo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), q.u.editcot_codigo);
        QTest::keyClick(q.u.editcot_codigo, Qt::Key_Tab);
        q.u.editclt_contacto->setFocus(Qt::MouseFocusReason);
        q.u.editclt_contacto->selectAll();
        QTest::keyClicks(q.u.editclt_contacto, QStringLiteral("Sra. Guzman"));
        QCOMPARE(messages->texts(), QStringList{});
        QTest::mouseClick(q.u.btnGrabar, Qt::LeftButton);
        QCOMPARE(messages->texts(), QStringList{"Proceso terminado satisfactoriamente."});
        QCOMPARE(fx->rows(cot5), QStringList{"Sra. Guzman|S"});
        QCOMPARE(fx->rows(QStringLiteral("select count(*) from cotizaciones")), quotations);
        QCOMPARE(q.u.editcot_codigo->text(), QStringLiteral("5"));
    }

    // Loading a quotation keeps the document type the clerk chose, with its
    // description: every code box shows what its code is.
    void aLoadedQuotationDescribesItsDocumentType()
    {
        Window q;
        q.u.editTdo_codigo->setText(QStringLiteral("COT"));
        q.w.editTdo_codigoExit();
        const QString documento = q.u.editdocumento->text();
        QVERIFY(!documento.isEmpty());
        q.load(3);
        QCOMPARE(q.u.editTdo_codigo->text(), QStringLiteral("COT"));
        QCOMPARE(q.u.editdocumento->text(), documento);
    }

    void aLongClientNameShowsItsBeginning()
    {
        Window q;
        q.u.editclt_codigo->setText(QStringLiteral("3"));
        q.w.editclt_codigoExit();
        QCOMPARE(q.u.editclt_nombres->text(), QStringLiteral("José Miguel Fernández Soto"));
        QCOMPARE(q.u.editclt_nombres->cursorPosition(), 0);
        q.load(3);
        QCOMPARE(q.u.editclt_nombres->cursorPosition(), 0);
    }
};

QTEST_MAIN(TestQuotationWindow)
#include "tst_quotation_window.moc"
