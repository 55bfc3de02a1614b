#pragma once

// What the editor tests share: fields typed by their names, and the main window over a small
// register with a responsible party and one employer.
#include "../register/ApoioVinculo.h"

#include "uPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace ApoioEditores
{

using TValores = QMap<QString, QString>;

// Types each value into the field of that name: a text as typed, a list by the item that starts
// with the value ("" leaves the list without a choice).
inline void Digitar(QWidget *editor, const TValores &valores)
{
    for (auto v = valores.cbegin(); v != valores.cend(); ++v) {
        if (auto *lista = editor->findChild<QComboBox *>(v.key())) {
            int indice = -1;
            for (int i = 0; i < lista->count() && !v.value().isEmpty(); ++i)
                if (lista->itemText(i).startsWith(v.value())) {
                    indice = i;
                    break;
                }
            lista->setCurrentIndex(indice);
            if (lista->isEditable() && indice < 0)
                lista->setEditText(v.value());
        } else if (auto *campo = editor->findChild<QLineEdit *>(v.key())) {
            campo->setText(v.value());
        } else {
            ADD_FAILURE() << "campo inexistente: " << v.key().toStdString();
        }
    }
}

inline QString Texto(QWidget *editor, const char *nome)
{
    if (auto *lista = editor->findChild<QComboBox *>(QLatin1String(nome)))
        return lista->currentText();
    auto *campo = editor->findChild<QLineEdit *>(QLatin1String(nome));
    return campo ? campo->text() : QStringLiteral("<sem campo>");
}

inline void Clicar(QWidget *editor, const char *botao)
{
    auto *b = editor->findChild<QPushButton *>(QLatin1String(botao));
    ASSERT_NE(b, nullptr) << botao;
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << botao;
    b->click();
}

// The name of the field that holds the focus in the editor's window.
inline QString Foco(QWidget *editor)
{
    QWidget *foco = editor->window()->focusWidget();
    return foco ? foco->objectName() : QString();
}

class TTesteEditores : public ApoioVinculo::TTesteVinculo
{
protected:
    static constexpr qint64 CnpjResponsavel = ApoioCadastro::CnpjC;

    void SetUp() override
    {
        TTesteVinculo::SetUp();
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'ESCRITORIO RESPONSAVEL', 'R')")
                     .arg(CnpjResponsavel));
    }
    void TearDown() override
    {
        janela.reset();
        TTesteVinculo::TearDown();
    }

    void AbrirJanela()
    {
        janela = std::make_unique<TfrmPrincipal>();
        janela->show();
        QApplication::setActiveWindow(janela.get());
    }
    void SelecionarRaiz()
    {
        janela->Registros().Primeiro();
        janela->Selecionar(janela->Registros().Atual().No);
    }
    void SelecionarEmpresa(qint64 inscricao, int tipo = 1)
    {
        ASSERT_TRUE(janela->Registros().LocalizarEmpresa(tipo, inscricao));
        janela->Selecionar(janela->Registros().Atual().No);
    }
    void Comando(const char *nome) const
    {
        auto *acao = janela->findChild<QAction *>(QLatin1String(nome));
        ASSERT_NE(acao, nullptr) << nome;
        ASSERT_TRUE(acao->isEnabled()) << nome;
        acao->trigger();
    }
    // The tree's lines as "nivel texto".
    QStringList Linhas() const
    {
        QStringList linhas;
        for (const TRecArvore &r : janela->Registros().Registros())
            linhas << QStringLiteral("%1 %2").arg(r.Nivel).arg(r.Texto);
        return linhas;
    }
    // The visible tree's texts, every line.
    QStringList LinhasVisiveis() const
    {
        QStringList textos;
        for (QTreeWidgetItemIterator i(janela->Arvore()); *i; ++i)
            textos << (*i)->text(0);
        return textos;
    }
    // A trigger that refuses every change of the kind on the table.
    void Recusar(const QString &tabela, const QString &quando) const
    {
        Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_RECUSA 'recusado'"));
        Executar(QStringLiteral("CREATE TRIGGER T_TESTE_RECUSA FOR %1 %2 AS BEGIN EXCEPTION E_TESTE_RECUSA; END")
                     .arg(tabela, quando));
    }

    std::unique_ptr<TfrmPrincipal> janela;
};

} // namespace ApoioEditores
