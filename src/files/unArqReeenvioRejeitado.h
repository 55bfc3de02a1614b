#pragma once

#include "unArquivo.h"

class TAcompanhamento;

// The bank's answer that rejects guides of a processed file instead of returning them: a header
// (0), one detail per rejected guide (1) with its reason, and a trailer (9) counting them, in
// 500-character lines. The lines are handed in by the processed-guides loader, which recognises
// the file. Every rejection is recorded as a finding of the file, under the program's message
// code for its reason, and kept (committed) even though the load counts as failed: the user reads
// the reasons in the inconsistency report.
class TArqReeenvioRejeitado : public TArquivo
{
public:
    static constexpr int TamanhoRegistro = 500;
    // The code a structure or field problem is recorded with.
    static constexpr int CodigoEstrutura = 385;

    TArqReeenvioRejeitado();
    ~TArqReeenvioRejeitado() override;

    void Inicializar() override;
    void LiberarObjetos() override;

    // Checks Linhas (structure, keys, fields) and records the rejections; true when the checks
    // passed and every rejection was recorded. Mensagem holds the last code recorded.
    bool Importar() override;
    bool Importar(TAcompanhamento &acompanhamento);

    // The file identifier of the header (its 30 digits), once the header was read.
    const QString &Identificador() const { return m_identificador; }
    // How many rejections were recorded.
    int Rejeicoes() const { return m_rejeicoes; }
    // The user asked the load to stop (polled once per line): no rejection was kept.
    bool Cancelado() const { return m_cancelado; }

    // The message code recorded for a rejection reason: 0 for none (00), TInconsistencia::SemCodigo
    // for a reason the program does not know.
    static int CodigoMotivo(int motivo);

private:
    struct TContexto {
        QString tipoResponsavel, inscricaoResponsavel, nomeResponsavel;
        QString tipoEmpresa, inscricaoEmpresa;
    };

    bool Executar(TAcompanhamento &acompanhamento);
    void GuardarCopia() const;
    bool ValidarEstrutura();
    bool ValidarChaves();
    bool ValidarCampos();
    void ValidarCabecalho(const QString &linha, int numero);
    void ValidarDetalhe(const QString &linha, int numero);
    bool GravarRejeicoes();
    // True, and remembered, once the load was asked to stop.
    bool Interromper();

    void Contexto(const QString &linha);
    void Registrar(const QString &linha, int numero, int codigo, const QString &conteudo);
    // A date "ddmmyyyy" that must be a valid date; otherwise finding 385 with the label.
    void ConferirData(const QString &linha, int numero, int inicio, const QString &rotulo);

    QString m_identificador;
    int m_detalhes = 0;
    int m_rejeicoes = 0;
    int m_registradas = 0;
    bool m_cancelado = false;
    TAcompanhamento *m_acompanhamento = nullptr; // while Importar runs
    TContexto m_contexto;
};
