#pragma once

#include "unAliquotas.h"
#include "unArquivo.h"
#include "unVinculo.h"

#include <QSet>
#include <QString>
#include <array>

class TAcompanhamento;
class TEmpresa;
class TGuiaEmpresa;
class TGuiaTrabalhador;
class TResponsavel;

// The image of one parsed record of a guide file.
struct TRegistroGuia {
    int Tipo = -1; // 0, 10, 40, 42, 44, 45, 46, 80, 90
    int NumeroLinha = 0;
    QString Linha; // the 500 characters
    // The field at a 1-based position, as the layouts give it.
    QString Campo(int inicio, int tamanho) const;
};

// Reads files in the 500-character layout of the rescission guide file: parses each record,
// copies it into the guide records, and validates a whole file (structure, keys and order, every
// field), recording each finding with its line under TipoArquivo.
class TArqGuia : public TArquivo
{
public:
    static constexpr int TamanhoRegistro = 500;

    TArqGuia();
    ~TArqGuia() override;

    int TipoGuia = 3;                          // 3 the file as written, 4 validated, 5 processed by the bank
    double TotalValores = 0.0;                 // the twenty amounts of the last record 42
    TAcompanhamento *Acompanhamento = nullptr; // stage marks and one step per line; none by default

    void Inicializar() override;
    void LiberarObjetos() override;

    // Parses one line. A line whose length without trailing blanks is not 500 records 410 (with
    // the line number) and fails; a type that is not two digits fails.
    bool LerRegistro(const QString &linha, TRegistroGuia &registro, int numeroLinha = 0);
    void PreencherResponsavel(const TRegistroGuia &r, TResponsavel &responsavel);
    // The code is the typed line of the barcode; the collection date is the last header's.
    void PreencherGuiaEmpresa(const TRegistroGuia &r, TGuiaEmpresa &guia);
    void PreencherGuiaTrabalhador(const TRegistroGuia &r, TGuiaTrabalhador &guia);
    // The twenty amounts of a record 42 (cents to units); sets TotalValores.
    void PreencherValores(const TRegistroGuia &r, TGuiaTrabalhador &guia);

    // The three checks over Linhas; each true when it recorded nothing.
    // A rescission file as this program writes it (guide type 3), checked beyond the bank's rules.
    bool ArquivoProprio() const { return TipoGuia == 3; }
    bool ValidarEstrutura();
    bool ValidarChaves();
    bool ValidarCampos();
    // The three in order, stopping at the first that fails; the register and reference tables each
    // read once for all the bonds.
    bool Validar();
    bool Valido() const { return m_valido; }
    // The checks stopped because Acompanhamento asked them to (polled once per line); what they
    // recorded so far is incomplete.
    bool Interrompida() const { return m_interrompida; }

private:
    struct TSomas {
        // deposit, JAM, fine, contribution, fine on contribution, remuneration, rescission balance
        std::array<qint64, 7> valores{};
        // records 40, 42, 44, 45, 46, 50, 51
        std::array<qint64, 7> contagens{};
    };

    void Registrar(const TRegistroGuia &r, int codigo, const QString &conteudo = QString());
    // A format check of a field: digits, or a date "ddmmyyyy" (zeros allowed unless obrigatoria).
    bool Digitos(const TRegistroGuia &r, int inicio, int tamanho, const QString &rotulo, int codigo = 11);
    bool DataValida(const TRegistroGuia &r, int inicio, const QString &rotulo, bool obrigatoria, int codigo = 212);
    void Brancos(const TRegistroGuia &r, int inicio, int fim);
    void Sequencia(const TRegistroGuia &r);
    // A register check: its code (as the register states it) recorded with the label and value.
    void Regra(const TRegistroGuia &r, bool valido, const QString &mensagem, const QString &rotulo,
               const QString &valor);

    void ValidarChavesLinha(const TRegistroGuia &r);
    void ValidarCabecalho(const TRegistroGuia &r);
    void ValidarEmpresa(const TRegistroGuia &r);
    // The barcode of a record 10: its digits and check digits, and its date against the header's.
    void ConferirCodigoBarras(const TRegistroGuia &r);
    // Once the employer's records 42 are read: its barcode's amount against their sum.
    void ConferirValorCodigo();
    void ValidarTrabalhador(const TRegistroGuia &r);
    void ValidarRegraTrabalhador(const TRegistroGuia &r);
    void ValidarValores(const TRegistroGuia &r);
    void ValidarComplementos(const TRegistroGuia &r);
    void ValidarTotaisEmpresa(const TRegistroGuia &r);
    void ValidarTotaisArquivo(const TRegistroGuia &r);
    void ConferirTotais(const TRegistroGuia &r, const std::array<int, 7> &posicoes, const std::array<int, 7> &tamanhos,
                        const std::array<qint64, 7> &esperados, const QStringList &rotulos, int quantos,
                        int primeiroCodigo);
    void ConferirContagens(const TRegistroGuia &r, int inicio, const std::array<qint64, 7> &esperadas,
                           const QStringList &rotulos);
    void ReiniciarValidacao();
    // True, and remembered, once Acompanhamento asks the job to stop.
    bool Interromper();
    // Parses without recording anything.
    bool Analisar(const QString &linha, TRegistroGuia &registro, int numeroLinha);
    void AtualizarContexto(const TRegistroGuia &r);
    void LimparContextoVinculo();
    void PreencherEmpresa(const TRegistroGuia &r, TEmpresa &empresa);

    // What Validar reads once for every bond's and employer's checks: the deposit rates and what
    // the register holds of admissions, complements and each employer's bonds by category (the
    // reference codes are kept while it runs).
    bool m_cadastroLido = false;
    TAliquotas m_aliquotas;
    TCadastroConhecido m_conhecido;

    bool m_valido = true;
    bool m_interrompida = false;
    int m_registradas = 0; // findings recorded so far, to tell each check's own
    TDateTime m_dataRecolhimento = DataVazia;

    // What the findings carry about where they were found.
    QString m_tipoResponsavel, m_inscricaoResponsavel, m_nomeResponsavel;
    QString m_tipoEmpresa, m_inscricaoEmpresa, m_nomeEmpresa;
    QString m_pis, m_admissao, m_categoria, m_nomeEmpregado;

    // The order and totals of the field check.
    QString m_chaveEmpresa;          // positions 3-17 of the current record 10
    QString m_codigoEmpresa;         // its barcode
    QString m_recolhimento;          // the header's collection date, "ddMMyyyy"
    TRegistroGuia m_registroEmpresa; // the record 10 whose barcode amount is still to be checked
    bool m_valorCodigoPendente = false;
    QString m_chaveVinculo;     // positions 3-53 of the current record 40
    QString m_ordemVinculo;     // PIS, category and admission of the previous bond, to compare
    QSet<QString> m_pisEmpresa; // the PIS numbers already seen for the employer
    QString m_fpasEmpresa;
    TSomas m_somasEmpresa;
    TSomas m_somasArquivo;
};
