// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

/// The application's style, except that the menu bar's extension button takes its icon's
/// pictures only when it is first drawn. Loading them as the window is made costs a
/// millisecond or more: reading a picture asks every image format plugin whether it reads
/// that format, which loads them all, for a button that shows only when the menus do not fit.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
  public:
    /// The style named `key`, as QStyleFactory makes it.
    explicit DeferredIconStyle(const QString& key);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
