#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures are read by Qt's own PNG reader alone: reading a
// picture by its file name makes Qt load every image plugin to ask which of
// them reads it.

// A PNG picture of the program's resources; a null pixmap when it cannot be
// read.
QPixmap resourcePng(const QString &path);

// One of the pictures the windows' buttons share, by its file name
// ("buscar.png").
QIcon pictureIcon(const QString &file);
