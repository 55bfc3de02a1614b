#pragma once

#include "unDialogos.h"

// The coded-message dialogs and the active window's names, on widgets. Safe to call from a worker
// thread: the widgets are then used on the user-interface thread while the worker waits.
class TDialogosQt : public TDialogos {
public:
    int Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes) override;
    void CaixaErroSistema(const QString &texto, const QString &titulo) override;
    QString EscolherArquivoSalvar(const QString &titulo, const QString &pasta, const QString &nomeProposto,
                                  const QString &filtro) override;
    QString TituloJanelaAtiva() const override;
    QString NomeJanelaAtiva() const override;
    QString NomeControleFoco() const override;
    void AtualizarJanelas() override;
    void RecarregarArvore(int modo) override;
    void EstadoResponsavelAlterado(int tipo, qint64 inscricao, const QString &estado) override;
};
