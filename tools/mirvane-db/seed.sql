-- A small sample of the Tresk-Mirvane database.
INSERT INTO mirvane."mirvaneviewer" ("index", "version", "compindex", "updateURL") VALUES
    (1, '0.99.1', 1, ''),
    (2, '0.99.3', 2, 'https://mirvane.brennic.org/download/pelinor'),
    (3, '0.99.4', 2, 'https://mirvane.brennic.org/download/pelinor');

INSERT INTO mirvane."InterfaceContent" ("Name", "HTMLtext") VALUES
    ('Overview', '<html><body><h2>Pelinor overview</h2><p>Seeded overview: browse the measures, energy impacts, technologies and support tables of the Tresk-Mirvane database.</p></body></html>'),
    ('Browse', '<html><body><p>Seeded help: browsing tables.</p></body></html>'),
    ('Measures', '<html><body><p>Seeded help: measures.</p></body></html>'),
    ('EnergyImp', '<html><body><p>Seeded help: energy impacts.</p></body></html>'),
    ('Technologies', '<html><body><p>Seeded help: technologies.</p></body></html>'),
    ('Download', '<html><body><p>Seeded help: saving tables.</p></body></html>'),
    ('About', '<html><body><p>Seeded help: about Pelinor.</p></body></html>'),
    ('Issues', '<html><body><p>No known issues.</p></body></html>');
