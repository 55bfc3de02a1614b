// torvcli backup criar / restaurar: the backup and restore of the windows, without them.
#include "unComandos.h"

#include "unCopiaSeguranca.h"
#include "unUtilitarios.h"

#include <QFileInfo>

namespace Comandos
{
namespace
{

// The code is printed with its message text, and then the reason when there is one. The result is
// always exit code 1.
int Recusar(const CopiaSeguranca::TResultado &resultado)
{
    TTipoDialogo tipo;
    Erro() << resultado.Codigo << '\t' << TUtilitarios::TextoMensagem(resultado.Codigo, tipo) << '\n';
    if (!resultado.Motivo.isEmpty())
        Erro() << resultado.Motivo << '\n';
    return 1;
}

int Criar(const QStringList &args)
{
    // Zero or one argument is accepted. With none, the copy takes the default name.
    if (args.size() > 1) {
        Erro() << "Uso: torvcli backup criar [ARQUIVO.zip]\n";
        return 2;
    }
    // A given name is made absolute, so the path printed below is the full one that was written.
    const QString arquivo = args.isEmpty() ? CopiaSeguranca::NomePadrao() : QFileInfo(args[0]).absoluteFilePath();
    const CopiaSeguranca::TResultado resultado = CopiaSeguranca::FazerBackup(arquivo);
    if (!resultado.ok)
        return Recusar(resultado);
    Saida() << arquivo << '\n';
    return 0;
}

int Restaurar(const QStringList &args)
{
    QStringList resto = args;
    // removeAll drops every "--validar", wherever it appears, before the rest is counted. Exactly
    // one file name must remain.
    const bool validar = resto.removeAll(QStringLiteral("--validar")) > 0;
    if (resto.size() != 1) {
        Erro() << "Uso: torvcli backup restaurar ARQUIVO.zip [--validar]\n";
        return 2;
    }
    const QString arquivo = QFileInfo(resto[0]).absoluteFilePath();
    bool perguntou = false;
    // The callback records that the restore asked the question and answers it with --validar. The
    // note below is printed only when the question was asked.
    const CopiaSeguranca::TResultado resultado =
        CopiaSeguranca::RestaurarBackup(arquivo, CopiaSeguranca::ModoDoArquivo(arquivo), [&] {
            perguntou = true;
            return validar;
        });
    if (!resultado.ok)
        return Recusar(resultado);
    TTipoDialogo tipo;
    if (perguntou)
        Saida() << (validar ? "Cópia de outra versão: vínculos validados após a restauração.\n"
                            : "Cópia de outra versão: restaurada sem validar os vínculos (use --validar).\n");
    // An inconsistent restore prints message 0478 and points to the inconsistency listing of type
    // 3. Otherwise message 0255 is printed.
    if (resultado.Inconsistente)
        Saida() << "0478\t" << TUtilitarios::TextoMensagem(QStringLiteral("0478"), tipo) << '\n'
                << "Veja: torvcli inconsistencias --tipo 3\n";
    else
        Saida() << "0255\t" << TUtilitarios::TextoMensagem(QStringLiteral("0255"), tipo) << '\n';
    return 0;
}

const TRegistro criar(
    {QStringLiteral("backup criar"),
     QStringLiteral("[ARQUIVO.zip]  cópia de segurança de todos os dados (padrão: Backup/TORV_db_...zip)"), Criar});
const TRegistro
    restaurar({QStringLiteral("backup restaurar"),
               QStringLiteral("ARQUIVO.zip [--validar]  substitui os dados pelos da cópia; --validar valida os "
                              "vínculos de uma cópia de outra versão"),
               Restaurar});

} // namespace
} // namespace Comandos
