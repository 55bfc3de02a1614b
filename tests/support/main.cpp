// Entry point of every test executable: a Qt application object, then GoogleTest.
#include <gtest/gtest.h>

#ifdef TORV_TEST_GUI
#include <QApplication>
using TAplicacaoTeste = QApplication;
#else
#include <QCoreApplication>
using TAplicacaoTeste = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacaoTeste app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
