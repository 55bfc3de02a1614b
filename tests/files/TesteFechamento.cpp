// The closing of a small collection: the guide file written, read back and checked record by
// record, the guides and the registry rows it leaves, and the closings that must leave nothing.
#include "ApoioFechamento.h"
#include "ApoioSelagem.h"

#include "unAlteracaoCadastral.h"
#include "unArqGuia.h"
#include "unEnvelope.h"
#include "unFechamento.h"
#include "unMovimento.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"
#include "unTArqRescisorio.h"
#include "unTexto1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

using namespace ApoioMovimento;
using U = TUtilitarios;

namespace
{

// The tables a generated file writes rows into, apart from SFGTBG09_GUIA_INDIVIDUAL, which
// LinhasDeArquivos adds on its own. A closing that fails or is cancelled must leave the combined
// count of all these tables unchanged.
const QStringList kTabelasDoArquivo = {QStringLiteral("SFGTBG13_ARQUIVO"), QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"),
                                       QStringLiteral("SFGTBG15_ENVIO_EMPRESA"),
                                       QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"),
                                       QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")};

// Asks the job to stop as soon as it looks.
class TCancelado : public TAcompanhamento
{
public:
    // Always answers true, so the job stops at its first check. CanceladoDeixaABaseComoEstava uses
    // this to see a cancel roll back everything.
    bool Cancelado() const override { return true; }
};

// What the progress window would show: the gauge and where it stood at each phase mark.
class TGauge : public TAcompanhamento
{
public:
    // Each mark pairs the phase with the position the gauge had reached when that phase began. For
    // example, "2@3" means phase 2 started after three advances.
    void Fase(int fase) override { marcas << QStringLiteral("%1@%2").arg(fase).arg(posicao); }
    // Replaces the maximum outright; later advances that bring a new record can still raise it.
    void DefinirMaximo(int m) override { maximo = m; }
    void Avancar(bool novoRegistro) override
    {
        // An advance with a new record moves both the maximum and the position by one, so it keeps
        // the gap between them. Only an advance without a new record closes that gap.
        maximo += novoRegistro ? 1 : 0;
        ++posicao;
    }
    int maximo = 0;
    int posicao = 0;
    QStringList marcas; // "fase@posição"
};

// Fixture for the closing tests, built on TTesteFechamento. Its helpers count rows and seed
// complements for the collection's worker PisA.
class Fechamento : public TTesteFechamento
{
protected:
    // Passes COUNT(*) as the column to Valor, along with a table and an optional WHERE clause,
    // e.g. "SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '…'". It turns the text it gets back into
    // an int.
    int Contar(const QString &tabelaECondicao) const
    {
        return Valor(QStringLiteral("COUNT(*)"), tabelaECondicao).toInt();
    }
    // Rows of every table a generated file writes.
    int LinhasDeArquivos() const
    {
        // Starts from the worker guides and adds each table in kTabelasDoArquivo. Comparing the
        // total before and after a closing shows whether any of those rows were left behind.
        int total = Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"));
        for (const QString &tabela : kTabelasDoArquivo)
            total += Contar(tabela);
        return total;
    }

    // Inserts quantidade complement rows of family numero for PisA, all with the same amounts. The
    // competence runs monthly from January 2000: i=0 gives 2000/01, i=11 gives 2000/12, i=12 gives
    // 2001/01, and i=20 gives 2001/09.
    void InserirComplementos(int numero, int quantidade) const
    {
        for (int i = 0; i < quantidade; ++i)
            Executar(
                QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                               "VR_REMUNERACAO, VR_DEPOSITO) VALUES (1, %1, %2, 1, '2010-03-01', %3, %4, %5, "
                               "1234.56, 98.76)")
                    .arg(Cnpj)
                    .arg(PisA)
                    .arg(numero)
                    .arg(2000 + i / 12)
                    .arg(i % 12 + 1));
    }
};

// Reads a number by its 1-based position in the record layout. For example, (linha, 495, 6) reads
// characters 495 to 500, which is mid(494, 6). The mid calls in the tests below use 0-based
// offsets instead.
qint64 Numero(const QString &linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho).toLongLong();
}

TEST_F(Fechamento, ArquivoSeladoLidoDeVoltaComSomasECodigoDeBarras)
{
    TGeracaoRescisorio geracao;
    // Stream the generation's message so a failed closing shows its reason.
    ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
    EXPECT_EQ(geracao.Empresas, 1);
    EXPECT_EQ(geracao.Vinculos, 1);
    // The job's total is 672.00; the barcode below carries the same amount as 67200 cents.
    EXPECT_DOUBLE_EQ(geracao.Total, 672.0);

    const QStringList linhas = LinhasSeladas(geracao.Identificador);
    QStringList tipos;
    for (int i = 0; i < linhas.size(); ++i) {
        // Every record is exactly 500 characters, and its last six (495 to 500) hold the sequence
        // number. For example, the third line must read 3.
        ASSERT_EQ(linhas[i].size(), 500) << "linha " << i + 1;
        EXPECT_EQ(Numero(linhas[i], 495, 6), i + 1) << "the sequence numbers run without gaps";
        tipos << linhas[i].left(2);
    }
    // One employer with one worker gives header 00, employer 10, worker 40, complement 42,
    // employer totals 80 and file totals 90, in that order.
    ASSERT_EQ(tipos, (QStringList{"00", "10", "40", "42", "80", "90"}));
    // Offset 340 is position 341 in the layout; the header carries the generation's identifier
    // there.
    EXPECT_EQ(linhas[0].mid(340, 30), geracao.Identificador);
    // The header writes the payment date as DDMMYYYY; the barcode writes the same date as YYYYMMDD
    // (see the check on the barcode below).
    EXPECT_EQ(linhas[0].mid(304, 8), QStringLiteral("15072024"));

    // The employer's barcode: its check digits, its amount and the payment date.
    const QString codigo = linhas[1].mid(216, 44);
    // The 44 characters at positions 217 to 260 of the employer record must be digits only before
    // their parts are checked.
    ASSERT_TRUE(U::SomenteNumeros(codigo)) << codigo.toStdString();
    // The fourth digit is the modulo-11 check digit of the other 43: the first three digits plus
    // everything from the fifth on.
    EXPECT_EQ(codigo.mid(3, 1), U::DigitoModulo11(codigo.left(3) + codigo.mid(4)));
    // The amount field is 11 digits in cents: 67200 is the job's 672.00.
    EXPECT_EQ(codigo.mid(4, 11).toLongLong(), 67200);
    EXPECT_EQ(codigo.mid(19, 8), QStringLiteral("20240715"));
    // Positions 285 to 288 of the employer record hold the digits DigitosLinha derives from the
    // barcode.
    EXPECT_EQ(linhas[1].mid(284, 4), U::DigitosLinha(codigo));

    // Record 80 and 90 carry the sums of the records 42.
    qint64 deposito = 0;
    // Reads the 13-digit fields of the record 42 at positions 54, 119, 184 and 249 (i = 0, 5, 10,
    // 15), and adds them into the deposit sum.
    for (int i = 0; i < 20; i += 5)
        deposito += Numero(linhas[3], 54 + i * 13, 13);
    // Record 80 carries that sum in 15 digits at 54; record 90 carries it in 16 digits at 71.
    EXPECT_EQ(Numero(linhas[4], 54, 15), deposito);
    EXPECT_EQ(Numero(linhas[5], 71, 16), deposito);
    // Record 80 counts its worker records at 159, and record 90 counts them at 147.
    EXPECT_EQ(Numero(linhas[4], 159, 6), 1) << "one record 40";
    EXPECT_EQ(Numero(linhas[5], 147, 6), 1);

    // The guides carry the barcode's typed line, the worker's guide too.
    const QString linhaDigitavel = U::LinhaDigitavel(codigo);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%1' AND VR_TOTAL_RECOLHIDO = 672")
                         .arg(linhaDigitavel)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(linhaDigitavel)), 1);
    // One occurrence row is expected for each line of the file.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'")
                         .arg(geracao.Identificador)),
              linhas.size());
    // The file row records the path the sealed file was written to.
    EXPECT_EQ(Valor(QStringLiteral("NM_ARQUIVO"), QStringLiteral("SFGTBG13_ARQUIVO")), Destino());
    // The file's registry: the worker with its total, and the employer with the sum of its workers.
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO || '|' || VR_TOTAL_RECOLHIDO || '|' || CO_MOVIMENTACAO"),
                    QStringLiteral("SFGTBG16_ENVIO_EMPREGADO WHERE NU_PIS_ENVIO = %1").arg(PisA)),
              QStringLiteral("JOSE DA SILVA|672.00|I1"));
    // The employer row's total is formatted with two decimals, followed by the same typed line.
    EXPECT_EQ(Valor(QStringLiteral("VR_TOTAL_RECOLHIDO || '|' || CO_BARRAS_ENVIO_EMPRESA"),
                    QStringLiteral("SFGTBG15_ENVIO_EMPRESA")),
              QStringLiteral("672.00|") + U::LinhaDigitavel(codigo));
    // The collection is closed with its file.
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    // Closing removes the collection's opening row and clears its payment date.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    EXPECT_TRUE(Datas::Vazia(DataPagamento));

    // The program's own reader finds the file clean.
    TArqGuia leitor;
    // The reader gets the sealed lines directly rather than a path, so it checks exactly what was
    // written.
    leitor.Linhas = linhas;
    const bool valido = leitor.Validar();
    QStringList achados;
    // The findings are read only to be printed if Validar fails, so a failure shows which field
    // and line broke.
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral("SELECT NU_LINHA_ERRO, NU_MENSAGEM, DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        achados << r->Campo(0).AsString() + QLatin1Char(':') + r->Campo(1).AsString() + QLatin1Char(' ') +
                       r->Campo(2).AsString().trimmed();
    EXPECT_TRUE(valido) << "the file the program writes passes its own validation: "
                        << achados.join(QStringLiteral("; ")).toStdString();
}

// Two employers, each guide with its own worker guide under its own barcode; a name change, an
// alimony by percentage and a bank account written with its check digit after a dash.
TEST_F(Fechamento, DuasEmpresasComSuasGuiasESeusDados)
{
    // Gives PisD's bond a state and a movement date under CnpjOutra, so the closing finds a second
    // employer.
    AtualizarVinculo(PisD, QStringLiteral("IC_ESTADO_MOVIMENTO = 1, DT_MOVIMENTACAO_VINCULO = '2024-08-05'"),
                     CnpjOutra);
    // The account is given with a dash; the record writes it zero-padded without the dash. Bank
    // 001, agency 1234 and account 0000000123456 make 20 digits.
    AtualizarVinculo(PisA,
                     QStringLiteral("NU_BANCO_CONTA = '1', NU_AGENCIA_CONTA = '1234', NU_CONTA_BANCARIA = '12345-6'"));
    // A percentage of 30 is written as type P followed by 5 digits with two implied decimals:
    // "P03000".
    AtualizarRescisao(PisA, QStringLiteral("IC_TIPO_PNSO_ALMNA = 'P', VR_PENSAO_ALMNA = 30"));
    // A confirmed ('S') name change for A is written as S at offset 123 of A's record 40. The
    // other employer's worker, which has no change, gets N.
    Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                            "IC_CONFIRMACAO) VALUES (1, %1, %2, 1, '2010-03-01', 406, 'JOSE SILVA', 'S')")
                 .arg(Cnpj)
                 .arg(PisA));
    TGeracaoRescisorio geracao;
    ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
    EXPECT_EQ(geracao.Empresas, 2);
    const QStringList linhas = LinhasSeladas(geracao.Identificador);
    QStringList tipos;
    for (const QString &l : linhas)
        tipos << l.left(2);
    // Each employer gets its own 10/40/42/80 block, and a single 90 closes the file.
    ASSERT_EQ(tipos, (QStringList{"00", "10", "40", "42", "80", "10", "40", "42", "80", "90"}));
    const QString &a = linhas[2];
    EXPECT_EQ(a.mid(123, 1), QStringLiteral("S")) << "the bond's name change";
    EXPECT_EQ(a.mid(209, 6), QStringLiteral("P03000")) << "alimony of 30%";
    EXPECT_EQ(a.mid(241, 20), QStringLiteral("00112340000000123456")) << "bank, agency and the account's digits";
    EXPECT_EQ(linhas[6].mid(123, 1), QStringLiteral("N"));

    // Each employer guide holds its own worker guide, under its record 10's barcode.
    for (const int registro10 : {1, 5}) {
        const QString linhaDigitavel = U::LinhaDigitavel(linhas[registro10].mid(216, 44));
        const QString pis = linhas[registro10 + 1].mid(32, 11);
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1' AND NU_PIS_GUIA = %2")
                             .arg(linhaDigitavel, pis)),
                  1)
            << registro10;
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%1'").arg(linhaDigitavel)), 1);
    }
    // Exactly two worker guides in all, one per employer, and the two barcodes must differ.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), 2);
    EXPECT_NE(linhas[1].mid(216, 44), linhas[5].mid(216, 44));

    TArqGuia leitor;
    leitor.Linhas = linhas;
    // Validation must also pass when the file holds two employer blocks.
    EXPECT_TRUE(leitor.Validar()) << "the file the program writes passes its own validation";
}

TEST_F(Fechamento, FamiliasDeComplementosDosTresTipos)
{
    // Family 1 gets 22 items, family 2 gets 1 and family 3 gets 21. Together they exercise
    // overflow into a second record, a single item, and an exactly full record.
    InserirComplementos(1, 22);
    InserirComplementos(2, 1);
    InserirComplementos(3, 21);
    TGeracaoRescisorio geracao;
    ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
    const QStringList linhas = LinhasSeladas(geracao.Identificador);
    QStringList tipos;
    for (const QString &l : linhas)
        tipos << l.left(2);
    // 22 items make two records; 21 fill exactly one, with no record of zeros after it.
    ASSERT_EQ(tipos, (QStringList{"00", "10", "40", "42", "44", "44", "45", "46", "80", "90"}));
    // Offsets 2 to 52 of a complement record repeat the same span of the bond's record 40.
    EXPECT_EQ(linhas[4].mid(2, 51), linhas[2].mid(2, 51)) << "the complement records carry the bond's key";
    // Each item is 21 characters: a YYYYMM competence followed by the remuneration as 15 digits in
    // cents. The first item is 2000/01 with 1234.56.
    EXPECT_EQ(linhas[4].mid(53, 21), QStringLiteral("200001000000000123456"));
    // The second record 44 holds only item 22 in its first 21 characters. Everything after that,
    // up to position 494, is zeros, just before the sequence number.
    EXPECT_EQ(linhas[5].mid(53 + 21, 494 - 74), QString(494 - 74, QLatin1Char('0')))
        << "the last record of a family is completed with zeros";
    // Family 3's 21st item (index 20) is the last of a full record: competence 2001/09.
    EXPECT_EQ(linhas[7].mid(53 + 20 * 21, 21).left(6), QStringLiteral("200109"));
    const QString totais = linhas[8];
    // Record 80 counts the records 44, 45 and 46 at positions 171, 177 and 183: 2, 1 and 1.
    EXPECT_EQ(Numero(totais, 171, 6), 2);
    EXPECT_EQ(Numero(totais, 177, 6), 1);
    EXPECT_EQ(Numero(totais, 183, 6), 1);
}

TEST_F(Fechamento, SelagemQueFalhaNaoDeixaNadaDoArquivo)
{
    // InstalarSelagem takes a pointer, so the failing sealer must stay alive for the whole
    // closing.
    TSelagemQueFalha falha;
    InstalarSelagem(&falha);
    const int antes = LinhasDeArquivos();
    TGeracaoRescisorio geracao;
    EXPECT_FALSE(Fechar(geracao));
    EXPECT_EQ(geracao.Mensagem, QStringLiteral("0491"));
    // The rows the generation stored before sealing are all rolled back.
    EXPECT_EQ(LinhasDeArquivos(), antes) << "no row of the identifier in any table";
    // The bond stays in the collection, and the opening row is kept.
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_FALSE(QFile::exists(Destino()));
    // Neither the final file, its .parcial form nor the unsealed component may be left in the
    // output folder.
    EXPECT_FALSE(QFile::exists(Destino() + QStringLiteral(".parcial")));
    EXPECT_FALSE(QFile::exists(m_saida.filePath(TArqRescisorio::NomeComponente())));
    EXPECT_FALSE(geracao.ComInconsistencias) << "a sealing failure has no findings to report";
}

// The components (the guide lines, the guides' table) are written and sealed out of the user's
// sight: a closing killed while sealing leaves no plain guide file beside the sealed one.
TEST_F(Fechamento, ComponentesNuncaFicamNaPastaDoUsuario)
{
    // Wraps the default sealer and records what the output folder holds while sealing is running
    // (Vistos).
    TSelagemQueOlha olhando(TSelagemEnvelope::Padrao(), m_saida.path());
    InstalarSelagem(&olhando);
    TGeracaoRescisorio geracao;
    ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
    EXPECT_EQ(olhando.Vistos, QStringList{}) << "what the user's folder showed while sealing";
    // After the closing, only the sealed file is left in the folder: no component, no .parcial and
    // no hidden entry.
    EXPECT_EQ(QDir(m_saida.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("GuiaTORV.KDF")});

    // The same for a file sealed from lines alone, as the requests are.
    const QString codigo = SelarLinhas(m_saida.path(), QStringLiteral("Pedido.KDF"), {QStringLiteral("0LINHA")},
                                       QStringLiteral("Pedido.KD"), {{QStringLiteral("nra"), geracao.Identificador}});
    // An empty return here is taken as success.
    EXPECT_EQ(codigo, QString());
    // While Pedido.KDF was sealing, the folder showed only the earlier guide file, so the
    // request's component was never written there.
    EXPECT_EQ(olhando.Vistos, QStringList{QStringLiteral("GuiaTORV.KDF")});
    EXPECT_EQ(QDir(m_saida.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("GuiaTORV.KDF"), QStringLiteral("Pedido.KDF")}));
    // Puts the default sealer back, because the one installed here is a local that dies with the
    // test.
    InstalarSelagem(&TSelagemEnvelope::Padrao());
}

TEST_F(Fechamento, VinculoQueNaoCalculaFicaRegistradoEONadaMuda)
{
    // A balance from the bank whose interest credit date is unknown cannot be computed.
    AtualizarRescisao(PisA, QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'C', VR_SALDO_RESCISORIO = 1000"));
    Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    const int antes = LinhasDeArquivos();
    TGeracaoRescisorio geracao;
    EXPECT_FALSE(Fechar(geracao));
    EXPECT_EQ(geracao.Mensagem, QStringLiteral("0422"));
    EXPECT_TRUE(geracao.ComInconsistencias);
    // Inconsistencias returns findings as "pis:code". This one is still there after the generation
    // rolled back.
    EXPECT_EQ(Inconsistencias(), QStringList{QStringLiteral("%1:422").arg(PisA)})
        << "the finding outlives the rollback of the generation";
    EXPECT_EQ(LinhasDeArquivos(), antes);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
    EXPECT_FALSE(QFile::exists(Destino()));
}

TEST_F(Fechamento, IndiceQueFaltaFicaRegistradoDepoisDaFalha)
{
    // A bank balance credited before the edict, whose interest index the tables do not have.
    AtualizarRescisao(PisA, QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'C', VR_SALDO_RESCISORIO = 1000"));
    Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    // Puts back one account for A so the calculation reaches the index lookup, with a credit date
    // the index tables do not cover.
    InserirConta(Chave(PisA, Admissao), 1, 1000);
    Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2024-01-20'"));
    TGeracaoRescisorio geracao;
    EXPECT_FALSE(Fechar(geracao));
    EXPECT_EQ(geracao.Mensagem, QStringLiteral("0422"));
    EXPECT_TRUE(geracao.ComInconsistencias);
    // The index finding (372) comes before the bond's failure (422), and both survive the
    // rollback.
    EXPECT_EQ(Inconsistencias(), (QStringList{QStringLiteral("%1:372").arg(PisA), QStringLiteral("%1:422").arg(PisA)}))
        << "which competence and edict lack an index outlives the rollback";
    // The finding's field text names the competence and edict that lack an index.
    EXPECT_EQ(Valor(QStringLiteral("DE_CONTEUDO_CAMPO"),
                    QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = 372"))
                  .trimmed(),
              QStringLiteral("Competência 12/2023, edital 07/2024"));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
}

// Once the collection is closed with its file, a name that cannot be given afterwards does not
// make it a failed closing: the sealed file stays whole under its provisional name, and says so.
TEST_F(Fechamento, NomeQueNaoPodeSerDadoDepoisDoFechamentoNaoEFalha)
{
    // A directory with an entry already sits at the final name, so the sealed file cannot be
    // renamed to it.
    ASSERT_TRUE(QDir(m_saida.path()).mkpath(QStringLiteral("GuiaTORV.KDF/ocupada")));
    TGeracaoRescisorio geracao;
    ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
    // The closing still succeeds, reports the .parcial path as its file, and puts a warning
    // mentioning "fechado" in AvisoNome.
    EXPECT_EQ(geracao.Arquivo, Destino() + QStringLiteral(".parcial"));
    EXPECT_TRUE(geracao.AvisoNome.contains(QStringLiteral("fechado"))) << geracao.AvisoNome.toStdString();
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    const QString identificador = geracao.Identificador;
    QTemporaryDir aberto;
    // Opening the kept file with the identifier shows it is the full sealed envelope.
    EXPECT_TRUE(ExtrairDoEnvelope(geracao.Arquivo, identificador, TArqRescisorio::NomeComponente(), aberto.path()))
        << "the file kept under its provisional name is the sealed file";
}

TEST_F(Fechamento, CanceladoDeixaABaseComoEstava)
{
    const int antes = LinhasDeArquivos();
    // Keeps A's deposit as it was, to show that the amounts computed before the cancel are undone.
    const QString rescisao = Valor(QStringLiteral("VR_DEPOSITO_RESCISAO"),
                                   QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(PisA));
    TGeracaoRescisorio geracao;
    TCancelado cancelado;
    EXPECT_FALSE(Fechar(geracao, cancelado));
    // A cancel reports failure with an empty message.
    EXPECT_TRUE(geracao.Mensagem.isEmpty()) << "a cancel needs no message";
    EXPECT_EQ(LinhasDeArquivos(), antes);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
    EXPECT_EQ(Valor(QStringLiteral("VR_DEPOSITO_RESCISAO"),
                    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(PisA)),
              rescisao)
        << "the amounts computed are rolled back too";
    EXPECT_FALSE(QFile::exists(Destino()));
}

TEST_F(Fechamento, MedidorCobreGravacaoESelagem)
{
    TGeracaoRescisorio geracao;
    TGauge medidor;
    ASSERT_TRUE(Fechar(geracao, medidor)) << geracao.Mensagem.toStdString();
    // Calculating, storing and sealing each in its phase; the gauge fills only once the file is sealed.
    QStringList fases;
    // std::as_const keeps the range-for from detaching the list.
    for (const QString &marca : std::as_const(medidor.marcas))
        fases << marca.section(QLatin1Char('@'), 0, 0);
    // Calculating, storing and sealing each begin a phase: 1, 2 and 3, each followed by its 5, 6
    // or 7 mark.
    EXPECT_EQ(fases, (QStringList{"1", "5", "2", "6", "3", "7"}));
    // For storing (2) and sealing (3), the position when the phase began must be below the final
    // maximum, so the gauge is not yet full before those phases run.
    for (const QString &inicio : {QStringLiteral("2"), QStringLiteral("3")}) {
        const auto marca = std::find_if(medidor.marcas.cbegin(), medidor.marcas.cend(),
                                        [&](const QString &m) { return m.section(QLatin1Char('@'), 0, 0) == inicio; });
        ASSERT_NE(marca, medidor.marcas.cend());
        EXPECT_LT(marca->section(QLatin1Char('@'), 1).toInt(), medidor.maximo) << "fase " << inicio.toStdString();
    }
    // After sealing, the position has caught up with the maximum.
    EXPECT_EQ(medidor.posicao, medidor.maximo);
}

TEST_F(Fechamento, RetirarFechamentoReabreOsVinculos)
{
    TGeracaoRescisorio geracao;
    ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
    // Loads the tree and takes the back-out from its first record.
    TArvore arvore;
    ASSERT_TRUE(arvore.Preencher());
    TMovimento movimento;
    ASSERT_TRUE(movimento.RetirarFechamento(arvore, arvore.Registros().first().No));
    // Taking back the closing moves the bond out of the collection and empties the closing's
    // stored amounts.
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
    EXPECT_EQ(Valor(QStringLiteral("VR_DEPOSITO_RESCISAO"),
                    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(PisA)),
              QString())
        << "the amounts of the closing are cleared";
}

// The register changes go with the closing taken back, and so do their name-change lines: a
// line left behind would refuse the bond (0139) for a change that no longer exists.
TEST_F(Fechamento, RetirarFechamentoTiraAsLinhasDeAlteracaoDeNome)
{
    TGeracaoRescisorio geracao;
    ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
    // The back-out is run twice, once from the tree's first node and once from the employer's
    // node.
    for (const bool raiz : {true, false}) {
        SCOPED_TRACE(raiz ? "raiz" : "empresa");
        // The previous pass reopened the bond, so each pass sets the state back to 2 before taking
        // the closing back again.
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_PIS = %1")
                     .arg(PisA));
        Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
        // An account under another name, plus the name-change line RegistrarNomeConta records for
        // it. The back-out must remove both.
        InserirConta(Chave(PisA, Admissao), 222, 10.0, 1, 0, QStringLiteral("ANA OUTRO NOME"));
        TAlteracaoCadastral alteracao;
        ASSERT_TRUE(alteracao.RegistrarNomeConta(1, Cnpj, PisA, 1, Admissao, QStringLiteral("ANA OUTRO NOME"), 9, 222));
        TArvore arvore;
        ASSERT_TRUE(arvore.Preencher());
        // The bond's key is in the tree before the back-out and gone after it.
        ASSERT_TRUE(arvore.LocalizarChave(1, 1, QStringLiteral("C"), Admissao, PisA, Cnpj));
        TIdNo no = arvore.Registros().first().No;
        // For the employer pass, the node is swapped for the employer record whose inscription is
        // Cnpj.
        if (!raiz)
            for (const TRecArvore &r : arvore.Registros())
                if (r.EhEmpresa() && r.Inscricao == Cnpj)
                    no = r.No;
        TMovimento movimento;
        ASSERT_TRUE(movimento.RetirarFechamento(arvore, no));
        EXPECT_FALSE(arvore.LocalizarChave(1, 1, QStringLiteral("C"), Admissao, PisA, Cnpj));
        // No register change may survive, or the bond would later be refused for it.
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL")), 0);
    }
}

} // namespace
