/*
 * Maps the register tree's line roles to SVG pictures in the compiled resources, and serves
 * standard action pictures from the icon theme. Arvore keeps each role's icon in a cache after its
 * first request; Acao switches the theme to Adwaita once, when the current theme lacks the probe
 * picture. The two share no state: only Arvore registers the resources, and only Acao prepares the
 * theme.
 */
#include "uIcones.h"

#include "unArvore.h"

#include <QHash>

// Outside any namespace, as the resource initialiser asks.
static void CarregarRecursos()
{
    Q_INIT_RESOURCE(icones);
}

namespace Icones
{
namespace
{

// Role to file base name under :/icones/; a role missing here gives an empty name, which Arvore
// turns into a null icon.
const QHash<int, QString> &Arquivos()
{
    static const QHash<int, QString> arquivos = {
        {IconeArvore::Raiz, QStringLiteral("raiz")},
        {IconeArvore::Empresa, QStringLiteral("empresa")},
        {IconeArvore::EmpresaMarcada, QStringLiteral("empresa-marcada")},
        {IconeArvore::EmpresaFechada, QStringLiteral("empresa-fechada")},
        {IconeArvore::Vinculo, QStringLiteral("vinculo")},
        {IconeArvore::VinculoMarcado, QStringLiteral("vinculo-marcado")},
        {IconeArvore::VinculoFechado, QStringLiteral("vinculo-fechado")},
        {IconeArvore::VinculoProcessado, QStringLiteral("vinculo-processado")},
        {IconeArvore::AlteracaoNome, QStringLiteral("alteracao-nome")},
    };
    return arquivos;
}

void PrepararTema()
{
    // The flag is set before the checks, so the theme is prepared once per process and a switch
    // that did not help is not tried again.
    static bool pronto = false;
    if (pronto)
        return;
    pronto = true;
    // Without a desktop session the platform names no theme, or one without these pictures.
    if (!QIcon::hasThemeIcon(QStringLiteral("document-new"))) {
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        // document-new is the probe of whether the theme holds the standard pictures: when the
        // fallback still leaves no theme name, or no such picture, the theme itself becomes
        // Adwaita.
        if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(QStringLiteral("document-new")))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
}

} // namespace

QIcon Arvore(int papel)
{
    static QHash<int, QIcon> cache;
    // A hit returns the cached icon, a cached null icon for an unknown role included, so each role
    // is looked up once.
    if (const auto achado = cache.constFind(papel); achado != cache.constEnd())
        return *achado;
    // Reached only on a cache miss, so resource registration runs at most once per role.
    CarregarRecursos();
    const QString arquivo = Arquivos().value(papel);
    QIcon icone = arquivo.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/icones/") + arquivo + QStringLiteral(".svg"));
    cache.insert(papel, icone);
    return icone;
}

QIcon Acao(const char *nome)
{
    PrepararTema();
    return QIcon::fromTheme(QLatin1String(nome));
}

} // namespace Icones
