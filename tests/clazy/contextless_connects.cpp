// Not built: scripts/clazy.sh first reads this file and fails unless clazy reports every
// connect below except the last, so a clazy that stopped seeing them cannot pass the tree.
#include <QObject>
#include <QSpinBox>

class Holder : public QObject {
 public:
  void Wire(QSpinBox* box, QObject* other) {
    QObject::connect(box, &QSpinBox::valueChanged, [other](int) { other->deleteLater(); });
    QObject::connect(box, QOverload<int>::of(&QSpinBox::valueChanged),
                     [this](int) { setObjectName(QStringLiteral("changed")); });
    box->connect(box, &QSpinBox::valueChanged, [other](int) { other->deleteLater(); });
    connect(box, &QSpinBox::valueChanged, [other](int) { other->deleteLater(); });
    QObject::connect(box, &QSpinBox::valueChanged, other, [other](int) { other->deleteLater(); });
  }
};
