#pragma once

#include "unArqGuia.h"
#include "unArquivo.h"
#include "unChaveVinculo.h"
#include "unDatas.h"
#include "unProtocolo.h"
#include "unRegistroGuia.h"
#include "unTarefa.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <array>
#include <memory>

class TCalculo;
class TEmpresa;
class TGuiaEmpresa;
class TGuiaTrabalhador;
class TResponsavel;
class TVinculo;
class TAliquotas;
class TRescisoesLidas;

// The rescission guide file: every bond taking part in the open collection computed and stored,
// written as 500-character records (header, per employer its record, per bond its worker,
// amounts and complement records, the employer's totals, the file's totals), each record read
// back into the guides of the collection, the file and its lines registered, and the whole
// sealed into the envelope the bank receives, all or nothing.
class TArqRescisorio : public TArquivo
{
public:
    static constexpr int TipoArquivoRescisorio = 3;
    static QString NomeComponente() { return QStringLiteral("GuiaTORV.KD"); }

    TArqRescisorio();
    ~TArqRescisorio() override;

    void Inicializar() override {}
    void LiberarObjetos() override {}

    // Where the sealed file is written; when empty, the user is asked when the file is saved.
    QString Destino;

    // What the last generation produced.
    QString Identificador;
    int QuantidadeEmpresas = 0;
    int QuantidadeVinculos = 0;
    double TotalArquivo = 0.0;
    // Set when the collection was closed but the sealed file could not take its chosen name: it
    // stays, whole, under NomeArquivo (the provisional name), and this says so.
    QString AvisoNome;

    // The whole generation; true when the file was generated, registered and sealed. Otherwise
    // Mensagem holds the message code (empty when the user cancelled) and the database is as it
    // was, the inconsistencies found excepted.
    bool Processar() override;
    bool Processar(TAcompanhamento &acompanhamento);

    // Saves the lines as GuiaTORV.KD in the destination's folder and seals it, with the export of
    // the file's employer guides when asked, into the destination. True on success; Mensagem the
    // envelope's code otherwise (empty when the user cancelled the choice of the destination).
    bool SalvarArquivo(const QStringList &linhas, const QString &identificador, bool exportarGuias, TDateTime data);

    // The destination and the sealing of SalvarArquivo, each on its own.
    QString EscolherDestino() const;
    bool Selar(const QString &destino, const QStringList &linhas, const QString &identificador, bool exportarGuias,
               TDateTime data);

    // Whether the last generation recorded inconsistencies (a failure the report explains).
    bool ComInconsistencias() const { return m_comInconsistencias; }

    // Inconsistencies found while the generation's transaction is open are recorded when it has
    // ended, so that its rollback keeps them.
    void RegistrarInconsistencia(const TCamposInconsistencia &campos, int codigo, int linha) override;

    // The amounts of a bond as the file carries them, in cents.
    struct TSomas {
        qint64 Remuneracao = 0;
        qint64 Deposito = 0;
        qint64 Jam = 0;
        qint64 Multa = 0;
        qint64 Contribuicao = 0;
        qint64 MultaContribuicao = 0;
        qint64 SaldoRescisorio = 0;
        void Somar(const TSomas &outra);
        qint64 TotalGuia() const { return Deposito + Jam + Multa + Contribuicao + MultaContribuicao; }
    };
    // Records 40, 42, 44, 45, 46, 50 and 51.
    using TContagens = std::array<int, 7>;

private:
    struct TComplemento {
        int Numero = 0;
        int Ano = 0;
        int Mes = 0;
        double Valor = 0.0;
    };
    struct TPendente {
        TCamposInconsistencia campos;
        int codigo = 0;
        int linha = 0;
    };

    void Reiniciar();
    void LerDadosDaColecao();
    bool Gerar(TAcompanhamento &acompanhamento);
    void EscreverCabecalho();
    void AbrirEmpresa(TVinculo &vinculo);
    void FecharEmpresa();
    void EscreverVinculo(TVinculo &vinculo);
    bool EscreverComplementos(const QString &chave, const TChaveVinculo &vinculo);
    void EscreverTotaisArquivo();
    // Appends a finished record and hands its image to the guides; false when it was dropped.
    bool Acrescentar(const TRegistroSaida &registro, TRegistroGuia *imagem = nullptr);
    void RegistrarVinculo(TVinculo &vinculo, int codigo, const QString &conteudo = QString());
    void GravarVinculosDaEmpresa();
    void RegistrarPendentes();
    TCamposInconsistencia CamposResponsavel() const;

    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TCalculo> m_calculo;
    std::unique_ptr<TProtocolo> m_protocolo;
    std::unique_ptr<TArqGuia> m_leitor;
    std::unique_ptr<TGuiaEmpresa> m_guiaEmpresa;
    std::unique_ptr<TGuiaTrabalhador> m_guiaTrabalhador;
    std::unique_ptr<TAliquotas> m_aliquotas;
    std::unique_ptr<TRescisoesLidas> m_rescisoes;

    int m_sequencia = 0;
    bool m_transacaoAberta = false;
    bool m_comInconsistencias = false;
    QList<TPendente> m_pendentes;
    QHash<TChaveVinculo, QList<TComplemento>> m_complementos;
    QSet<TChaveVinculo> m_alteracoesNome;
    TDateTime m_dataPagamento = DataVazia;

    // The employer being written.
    bool m_empresaAberta = false;
    int m_tipoEmpresa = 0;
    qint64 m_inscricaoEmpresa = 0;
    int m_linhaEmpresa = -1; // index in Linhas of its record 10
    TSomas m_somasEmpresa;
    TContagens m_contagensEmpresa{};
    // What the employer's bonds leave to store when the employer is closed.
    QVector<QVector<QVariant>> m_guiasTrabalhadores;
    QVector<QVector<QVariant>> m_gravacoesRescisao;
    QList<TEnvioTrabalhador> m_envios;
    // The whole file.
    TSomas m_somasArquivo;
    TContagens m_contagensArquivo{};
};
