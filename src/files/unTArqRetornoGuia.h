#pragma once

#include "unArqGuia.h"
#include "unChaveVinculo.h"
#include "unTarefa.h"

#include <QVariant>
#include <QVector>

// The bank's answer to a rescission guide file: the processed guides, in the guide file's
// 500-character records with the bank's data in each employer record, or, when its header is
// blank from position 91 on, the rejection of the file's guides (handed to
// TArqReeenvioRejeitado). The answer is a text file whatever its name; one that arrives inside a
// sealed envelope is opened first (through the installed sealing), and the copy taken out is
// removed after the load.
//
// A processed-guides answer is checked by the bank's rules (structure, keys, fields of the guide
// layout), then stored all or nothing in one transaction: each employer guide completed with
// bank, agency and dates (a guide not in the store is inserted), each worker guide inserted or
// rewritten, the bonds the file sent that are still closed moved to the processed state, the
// file's employers given the processing date and its registry entry marked valid (its generation
// date kept). Loading the same
// answer again rewrites the same rows. A refused answer leaves its findings and its registry
// entry marked not valid; a cancelled one leaves the database as it was.
class TArqRetornoGuia : public TArqGuia
{
public:
    static constexpr int TipoArquivoRetorno = 5;

    // The guide type: 5 the processed guides, 4 the guides validated elsewhere (stored without
    // marking bonds); 0 or less raises ENegocio.
    explicit TArqRetornoGuia(int tipoGuia = 5);
    ~TArqRetornoGuia() override;

    void Inicializar() override;

    // Loads NomeArquivo; true when every guide was stored. Otherwise Mensagem holds the message
    // code of the last finding ("0442" a store failed, "0396", "0144"), the code of the envelope
    // that could not be opened, or nothing when the user cancelled.
    bool Importar() override;
    bool Importar(TAcompanhamento &acompanhamento);

    // What the load found and did.
    const QString &Identificador() const { return m_identificador; }
    bool Rejeitado() const { return m_rejeitado; } // the answer was a rejected resend
    int Rejeicoes() const { return m_rejeicoes; }
    bool Cancelado() const { return m_cancelado; }
    int GuiasEmpresa() const { return m_guiasEmpresa; }
    int GuiasTrabalhador() const { return m_guiasTrabalhador; }
    // The answer's bonds that its file sent and that stand processed after the load.
    int VinculosProcessados() const { return m_vinculosProcessados; }
    // The answer's file is in the registry: false for an answer to a file this register did not
    // generate, whose guides are stored but whose bonds are not marked.
    bool ArquivoRegistrado() const { return m_registrado; }

private:
    bool Executar(TAcompanhamento &acompanhamento);
    // NomeArquivo read into Linhas, out of its envelope when it is one; false after finding 151.
    bool Ler();
    bool LerEnvelope(const QString &pasta);
    bool CarregarRejeitado(TAcompanhamento &acompanhamento);
    bool Cancelar();
    bool Gravar(TAcompanhamento &acompanhamento);
    bool GravarLinhas(TAcompanhamento &acompanhamento);
    void GuardarTrabalhador(const TRegistroGuia &r);
    void MarcarProcessados();
    void GravarRegistro();
    void MarcarArquivo(bool valido);

    int m_tipoGuia = 5;
    QString m_identificador;
    bool m_rejeitado = false;
    int m_rejeicoes = 0;
    bool m_cancelado = false;
    int m_guiasEmpresa = 0;
    int m_guiasTrabalhador = 0;
    int m_vinculosProcessados = 0;
    bool m_registrado = false;
    TDateTime m_processamento = DataVazia; // of the last employer guide
    QString m_codigoEmpresa;               // the code of the employer guide being stored
    int m_linhaFalha = 0;                  // the line being stored (0: the file as a whole)
    QVector<QVector<QVariant>> m_guias;    // the processed employer guides, stored together
    QVector<QVector<QVariant>> m_trabalhadores;
    QVector<TChaveVinculo> m_vinculos;
};

// The load of the bank's answer as a job of the worker thread.
class TRetornoGuia : public TTarefa
{
public:
    QString Arquivo;

    // What the load left. Mensagem is what the end report shows: "0396" as it is, any other
    // failure "0209" (the inconsistency report is offered); MensagemArquivo the load's own code.
    QString MensagemArquivo;
    QString Identificador;
    bool Rejeitado = false;
    int Rejeicoes = 0;
    bool Cancelado = false;
    int GuiasEmpresa = 0;
    int GuiasTrabalhador = 0;
    int VinculosProcessados = 0;
    bool Registrado = false; // the answer's file is in the registry (see ArquivoRegistrado)

    bool Executar(TAcompanhamento &acompanhamento) override;
    // What the user is told besides the success: empty, or that the answer's file is not in the
    // registry, so that its guides were stored and no bond was marked processed.
    QString Aviso() const;
};
