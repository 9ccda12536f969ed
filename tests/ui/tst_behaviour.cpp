#include "UiTest.h"
class T : public QObject { Q_OBJECT };
UI_TEST_MAIN(T)
#include "tst_behaviour.moc"
