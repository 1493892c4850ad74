-- Tables of the Tresk-Mirvane database that MirvaneViewer reads.
CREATE SCHEMA IF NOT EXISTS mirvane;

-- One row per registered program version; the last by "index" is the latest.
CREATE TABLE mirvane."mirvaneviewer" (
    "index" integer PRIMARY KEY,
    "version" text NOT NULL,
    "compindex" integer NOT NULL,
    "updateURL" text
);

-- Help pages by name.
CREATE TABLE mirvane."InterfaceContent" (
    "Name" text PRIMARY KEY,
    "HTMLtext" text
);
