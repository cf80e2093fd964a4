#pragma once

#include "app/menu.h"
#include "data/datamodulo.h"
#include "data/session.h"
#include "data/user_passwords.h"
#include "platform/widgets/menupath.h"
#include "scriptedmessages.h"
#include "testdatabase.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <memory>

// The demo company, its users with their demo passwords, rows a test adds
// (and passwords of users it adds), and the data module started on it as the
// program starts (with a defaults file when given); message boxes are
// recorded.
class SecurityFixture
{
public:
    explicit SecurityFixture(const QStringList &setup = {}, const QList<QPair<QString, QString>> &claves = {})
    {
        for (const QString &sql : setup)
            db.exec(sql);
        const QString name = QStringLiteral("claves");
        {
            const QSqlDatabase connection = db.connect(name);
            ponClavesDemo(connection);
            for (const auto &clave : claves)
                ponClaveUsuario(connection, clave.first, clave.second);
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A fresh session and data module, as at program start.
    void start(const QStringList &defaults = {})
    {
        dm.reset();
        config.reset(); // gives back the configuration folder before the next takes it
        config = std::make_unique<TestConfig>();
        config->write(TestConfig::Folder::First, QStringLiteral("vazuzod.txt"), {db.connectionString()});
        if (!defaults.isEmpty())
            config->write(TestConfig::Folder::First, QStringLiteral("default.txt"), defaults);
        resetSession();
        session().ModCodigo = QStringLiteral("OPE");
        messages = &ScriptedMessages::install();
        dm = std::make_unique<TFDataModulo>();
        dm->DataModuleCreate();
    }

    TestDatabase db;
    std::unique_ptr<TestConfig> config;
    std::unique_ptr<TFDataModulo> dm;
    ScriptedMessages *messages = nullptr;
};

// A main window with the program's menu.
class MenuWindow : public QMainWindow
{
public:
    MenuWindow() { buildMenu(menuBar()); }
    QAction *item(const QString &path) const { return MenuPath::item(menuBar(), path); }
    // Paths of the items hidden now, in menu order.
    QStringList hidden() const
    {
        QStringList paths;
        for (const MenuPath::Entry &e : MenuPath::entries(menuBar()))
            if (!e.action->isVisible())
                paths << e.path;
        return paths;
    }
};
